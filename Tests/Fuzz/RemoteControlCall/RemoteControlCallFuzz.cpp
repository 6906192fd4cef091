#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "IRemoteControlModule.h"
#include "Modules/ModuleManager.h"
#include "RemoteControlObjectCall.h"
#include "RemoteControlObjectProperty.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WebRemoteControlLog.h"

// A request body as the Remote Control server hands it over, read as a property access (answered for the fixture's
// objects, never with a secret) and as a call, and when it names a function of the test
// fixture's library (static functions without side effects beyond the fixture), run with its parameters filled from
// the body, as the server runs it on the game thread. Calls to anything else are resolved but not run, so a body can
// never reach a function of the engine that changes the process.

DEFINE_LOG_CATEGORY(LogRemoteControl);

namespace
{
	const TCHAR* const FixturePackage = TEXT("/Script/RemoteControlTestFixture");

	struct FEngineState
	{
		FEngineState()
		{
			ProcessNewlyLoadedUObjects();
			if (FModuleManager::Get().LoadModule(TEXT("RemoteControl")) == nullptr)
			{
				NorvoFuzz::Fail(TEXT("the RemoteControl module did not load"));
			}
		}
	};

	void ReadAsPropertyAccess(const FString& Body)
	{
		FRemoteControlObjectProperty Access;
		FRemoteControlReply Error;
		if (!FRemoteControlObjectProperty::Parse(Body, Access, Error))
		{
			NorvoFuzz::Check(Error.Code == 400 && !Error.Body.IsEmpty(), TEXT("a body that is no property access must be answered 400 with a reason"));
			return;
		}
		FRCObjectReference Object;
		if (!IRemoteControlModule::Get().ResolveObject(Access.Access, Access.ObjectPath, FString(), Object) || Object.Object->GetOutermost()->GetName() != FixturePackage)
		{
			return;
		}
		const FRemoteControlReply Reply = Access.Run();
		NorvoFuzz::Check(Reply.Code == 200 || Reply.Code == 403 || Reply.Code == 404, FString::Printf(TEXT("a fixture property access was answered %d: %s"), Reply.Code, *Reply.Body));
		NorvoFuzz::Check(!Reply.Body.Contains(TEXT("hunter2")), TEXT("a secret (a property shown masked) was given out"));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FEngineState EngineState;

	ReadAsPropertyAccess(NorvoFuzz::Utf8Text(Data, Size));

	FRemoteControlObjectCall Call;
	FRemoteControlReply Error;
	if (!FRemoteControlObjectCall::Parse(NorvoFuzz::Utf8Text(Data, Size), Call, Error))
	{
		NorvoFuzz::Check(Error.Code == 400 && !Error.Body.IsEmpty(), TEXT("a body that is no call must be answered 400 with a reason"));
		return 0;
	}

	FRCCallReference Reference;
	FString ResolveError;
	if (!IRemoteControlModule::Get().ResolveCall(Call.ObjectPath, Call.FunctionName, Reference, &ResolveError))
	{
		NorvoFuzz::Check(!ResolveError.IsEmpty(), TEXT("a call that does not resolve must say why"));
		return 0;
	}
	if (Reference.Object->GetOutermost()->GetName() != FixturePackage)
	{
		return 0;
	}
	const FRemoteControlReply Reply = Call.Run();
	NorvoFuzz::Check(Reply.Code == 200 || Reply.Code == 400, FString::Printf(TEXT("a fixture call was answered %d: %s"), Reply.Code, *Reply.Body));
	return 0;
}
