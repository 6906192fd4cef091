#include "Engine/LevelScriptActor.h"
#include "Engine/Level.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Misc/Parse.h"
#include "UObject/UObjectIterator.h"

bool ALevelScriptActor::RemoteEvent(FName EventName)
{
	UFunction* Event = FindFunction(EventName);
	if (!Event || Event->NumParms != 0)
	{
		return false;
	}
	ProcessEvent(Event, nullptr);
	return true;
}

ALevelScriptActor* ULevel::GetLevelScriptActor() const
{
	for (AActor* Actor : Actors)
	{
		if (ALevelScriptActor* ScriptActor = Cast<ALevelScriptActor>(Actor))
		{
			if (!ScriptActor->IsPendingKill())
			{
				return ScriptActor;
			}
		}
	}
	return nullptr;
}

namespace
{
	/** The object a "ke" command names: a path ("/Script/Module.Default__Class") or a short name of any package. */
	UObject* FindKismetEventTarget(const FString& ObjectName)
	{
		if (ObjectName.StartsWith(TEXT("/")))
		{
			return StaticFindObject(UObject::StaticClass(), nullptr, *ObjectName);
		}
		return StaticFindObject(UObject::StaticClass(), ANY_PACKAGE, *ObjectName);
	}
}

bool UEngine::HandleKismetEventCommand(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
	FString ObjectName;
	if (!FParse::Token(Cmd, ObjectName, true) || ObjectName.IsEmpty())
	{
		Ar.Logf(TEXT("ke: give an object (or *) and a function: ke <Object|*> <Function> [args]"));
		return true;
	}
	const FString Call = FString(Cmd).TrimStartAndEnd();
	if (Call.IsEmpty())
	{
		Ar.Logf(TEXT("ke: no function given for %s."), *ObjectName);
		return true;
	}
	if (ObjectName == TEXT("*"))
	{
		// Every object of the world gets the call; gathered first, as a call may make or destroy objects.
		TArray<UObject*> Targets;
		for (FObjectIterator It; It; ++It)
		{
			UObject* Object = *It;
			if (!Object->IsPendingKill() && !Object->IsTemplate() && Object->GetWorld() == InWorld)
			{
				Targets.Add(Object);
			}
		}
		int32 NumCalled = 0;
		for (UObject* Target : Targets)
		{
			if (IsValid(Target) && Target->CallFunctionByNameWithArguments(*Call, Ar, nullptr, true))
			{
				++NumCalled;
			}
		}
		UE_LOG(LogEngine, Log, TEXT("ke *: '%s' reached %d objects."), *Call, NumCalled);
		return true;
	}
	UObject* Target = FindKismetEventTarget(ObjectName);
	if (!Target)
	{
		Ar.Logf(TEXT("ke: no object named %s."), *ObjectName);
		return true;
	}
	if (!Target->CallFunctionByNameWithArguments(*Call, Ar, nullptr, true))
	{
		Ar.Logf(TEXT("ke: %s has no function to call with '%s'."), *Target->GetPathName(), *Call);
	}
	return true;
}

bool UEngine::HandleCeCommand(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
	const FString Call = FString(Cmd).TrimStartAndEnd();
	if (Call.IsEmpty())
	{
		Ar.Logf(TEXT("ce: give an event: ce <Event> [args]"));
		return true;
	}
	bool bFound = false;
	if (InWorld)
	{
		for (ULevel* Level : InWorld->GetLevels())
		{
			ALevelScriptActor* ScriptActor = Level ? Level->GetLevelScriptActor() : nullptr;
			if (ScriptActor && ScriptActor->CallFunctionByNameWithArguments(*Call, Ar, nullptr, true))
			{
				bFound = true;
			}
		}
	}
	if (!bFound)
	{
		Ar.Logf(TEXT("ce: no level script of %s has an event to call with '%s'."), *GetNameSafe(InWorld), *Call);
	}
	return true;
}
