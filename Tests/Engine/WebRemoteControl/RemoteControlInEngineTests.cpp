#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "HAL/PlatformTime.h"
#include "HttpModule.h"
#include "IWebRemoteControlModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "JsonObjectConverter.h"
#include "RemoteControlSettings.h"
#include "RemoteFixtureLibrary.h"

// One engine calling its own Remote Control over its own HTTP module, the way engines of a stage poll each other:
// the request leaves on the HTTP thread, the call runs on a frame of the game thread, and the reply comes back to the
// caller on a later frame.

namespace
{
	class FRemoteControlInEngineTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options;
			Options.ExtraCommandLine = TEXT("-RCWebControlEnable");
			// A port of its own, as engines of tests run side by side.
			Options.BeforeInit = []() { GetMutableDefault<URemoteControlSettings>()->RemoteControlHttpServerPort = 0; };
			return Options;
		}

		/** Runs frames until Condition holds, for at most ten seconds of real time. */
		bool RunFramesUntil(TFunctionRef<bool()> Condition)
		{
			const double Deadline = FPlatformTime::Seconds() + 10.0;
			while (!Condition() && FPlatformTime::Seconds() < Deadline)
			{
				Engine().StepFrames(1);
			}
			return Condition();
		}
	};
}

TEST_F(FRemoteControlInEngineTest, AnEngineCallsRemoteControlOverHttpAndReadsTheStructItReturns)
{
	ASSERT_TRUE(Engine().IsRunning());
	IWebRemoteControlModule* WebRemoteControl = FModuleManager::GetModulePtr<IWebRemoteControlModule>(TEXT("WebRemoteControl"));
	ASSERT_NE(WebRemoteControl, nullptr) << "the project enables the Remote Control plugin";
	ASSERT_TRUE(WebRemoteControl->IsHttpServerRunning());

	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(FString::Printf(TEXT("http://127.0.0.1:%u/remote/object/call"), WebRemoteControl->GetHttpServerPort()));
	Request->SetVerb(TEXT("PUT"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetContentAsString(TEXT("{\"objectPath\":\"/Script/RemoteControlTestFixture.Default__RemoteFixtureLibrary\",\"functionName\":\"GetStatus\",\"parameters\":{\"Ip\":\"127.0.0.4\"}}"));
	bool bDone = false;
	bool bSucceeded = false;
	FHttpResponsePtr Response;
	Request->OnProcessRequestComplete().BindLambda([&](FHttpRequestPtr, FHttpResponsePtr InResponse, bool bInSucceeded) {
		bDone = true;
		bSucceeded = bInSucceeded;
		Response = InResponse;
	});
	ASSERT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(RunFramesUntil([&]() { return bDone; }));

	ASSERT_TRUE(bSucceeded && Response.IsValid());
	EXPECT_EQ(Response->GetResponseCode(), EHttpResponseCodes::Ok);
	TSharedPtr<FJsonObject> Reply;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response->GetContentAsString()), Reply) && Reply.IsValid());
	const TSharedPtr<FJsonObject>* ReturnValue = nullptr;
	ASSERT_TRUE(Reply->TryGetObjectField(TEXT("ReturnValue"), ReturnValue));
	FRemoteFixtureStatus Status;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(ReturnValue->ToSharedRef(), &Status));
	EXPECT_EQ(Status.Ip, TEXT("127.0.0.4"));
	EXPECT_EQ(Status.Statuses.FindRef(TEXT("engine")), 1);
	EXPECT_EQ(Status.Statuses.FindRef(TEXT("tracking")), 0);
}
