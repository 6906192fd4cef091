#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformTLS.h"
#include "HAL/PlatformTime.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// The HTTP module against a local server: requests go out on the HTTP thread, their completions come back on the
// thread that ticks the core ticker (the game thread), and every failure completes once, without a response.

namespace
{
	/** What a request's completion saw. */
	struct FCompletion
	{
		int32 Calls = 0;
		bool bSucceeded = false;
		FHttpResponsePtr Response;
		uint32 ThreadId = 0;
	};

	void BindCompletion(const FHttpRequestRef& Request, FCompletion& Completion)
	{
		Request->OnProcessRequestComplete().BindLambda([&Completion](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
			++Completion.Calls;
			Completion.bSucceeded = bSucceeded;
			Completion.Response = Response;
			Completion.ThreadId = FPlatformTLS::GetCurrentThreadId();
		});
	}

	class FHttpTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The module's thread ends with the test, as it would at the engine's exit.
			FModuleManager::Get().UnloadModule(TEXT("HTTP"));
		}

		FHttpRequestRef MakeRequest(const FString& Verb, const std::string& Url)
		{
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetVerb(Verb);
			Request->SetURL(UTF8_TO_TCHAR(Url.c_str()));
			return Request;
		}

		/** Ticks the core ticker, as the engine's frame does, until Condition holds (at most ten seconds). */
		bool TickUntil(TFunctionRef<bool()> Condition)
		{
			const double Deadline = FPlatformTime::Seconds() + 10.0;
			while (!Condition())
			{
				if (FPlatformTime::Seconds() > Deadline)
				{
					return false;
				}
				FTicker::GetCoreTicker().Tick(0.0f);
				std::this_thread::yield();
			}
			return true;
		}

		FLocalHttpServer Server;
	};

	struct FVerbCase
	{
		const TCHAR* Verb;
		const char* Body;
	};
}

TEST_F(FHttpTest, RequestsSendTheirVerbHeadersAndContentAndRepliesComeBackOnTheGameThread)
{
	const FVerbCase Cases[] = {
		{TEXT("GET"), ""},
		{TEXT("POST"), "{\"name\":\"take\"}"},
		{TEXT("PUT"), "{\"objectPath\":\"/Script/X.Default__Y\",\"functionName\":\"Z\"}"},
		{TEXT("PATCH"), "{\"name\":\"caf\xC3\xA9\"}"},
		{TEXT("DELETE"), ""},
	};
	for (const FVerbCase& Case : Cases)
	{
		FHttpRequestRef Request = MakeRequest(Case.Verb, Server.Url("/echo"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		if (*Case.Body)
		{
			Request->SetContentAsString(UTF8_TO_TCHAR(Case.Body));
		}
		FCompletion Completion;
		BindCompletion(Request, Completion);
		int32 ProgressCalls = 0;
		Request->OnRequestProgress().BindLambda([&ProgressCalls](FHttpRequestPtr, int32, int32 BytesReceived) { ProgressCalls += BytesReceived > 0 ? 1 : 0; });

		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
		EXPECT_FALSE(Request->ProcessRequest()) << "a request under way does not start again";
		ASSERT_TRUE(TickUntil([&]() { return Completion.Calls > 0; })) << TCHAR_TO_UTF8(Case.Verb);

		EXPECT_EQ(Completion.Calls, 1);
		EXPECT_TRUE(Completion.bSucceeded);
		EXPECT_EQ(Completion.ThreadId, FPlatformTLS::GetCurrentThreadId()) << "completions run on the ticking thread";
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
		EXPECT_GT(ProgressCalls, 0);
		ASSERT_TRUE(Completion.Response.IsValid());
		EXPECT_EQ(Completion.Response->GetResponseCode(), EHttpResponseCodes::Ok);
		EXPECT_EQ(Completion.Response->GetHeader(TEXT("x-echo")), TEXT("yes"));
		const FString Echo = Completion.Response->GetContentAsString();
		EXPECT_TRUE(Echo.StartsWith(FString(Case.Verb) + TEXT("\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Echo);
		EXPECT_TRUE(Echo.Contains(TEXT("Content-Type: application/json"))) << TCHAR_TO_UTF8(*Echo);
		EXPECT_TRUE(Echo.EndsWith(FString(TEXT("\n\n")) + UTF8_TO_TCHAR(Case.Body), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Echo);
	}
}

TEST_F(FHttpTest, AReplyOfAnyStatusIsASuccessfulRequestAndItsTextIsReadAsUtf8)
{
	FHttpRequestRef Teapot = MakeRequest(TEXT("GET"), Server.Url("/status/418"));
	FHttpRequestRef Text = MakeRequest(TEXT("GET"), Server.Url("/utf8"));
	FCompletion TeapotCompletion;
	FCompletion TextCompletion;
	BindCompletion(Teapot, TeapotCompletion);
	BindCompletion(Text, TextCompletion);
	ASSERT_TRUE(Teapot->ProcessRequest() && Text->ProcessRequest());
	ASSERT_TRUE(TickUntil([&]() { return TeapotCompletion.Calls > 0 && TextCompletion.Calls > 0; }));

	ASSERT_TRUE(TeapotCompletion.bSucceeded && TeapotCompletion.Response.IsValid());
	EXPECT_EQ(TeapotCompletion.Response->GetResponseCode(), 418);
	EXPECT_FALSE(EHttpResponseCodes::IsOk(TeapotCompletion.Response->GetResponseCode()));
	EXPECT_EQ(TeapotCompletion.Response->GetContentAsString(), TEXT("{\"error\":\"teapot\"}"));
	EXPECT_EQ(TeapotCompletion.Response->GetContentType(), TEXT("application/json"));
	ASSERT_TRUE(TextCompletion.Response.IsValid());
	EXPECT_EQ(TextCompletion.Response->GetContentAsString(), FString(UTF8_TO_TCHAR("caf\xC3\xA9 \xE2\x9C\x93")));
}

TEST_F(FHttpTest, RequestsStartedOnOtherThreadsCompleteOnTheGameThread)
{
	FHttpModule::Get();
	const int32 Count = 8;
	std::vector<FCompletion> Completions(Count);
	std::vector<std::thread> Starters;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Starters.emplace_back([this, &Completions, Index]() {
			FHttpRequestRef Request = MakeRequest(TEXT("GET"), Server.Url("/echo"));
			BindCompletion(Request, Completions[Index]);
			Request->ProcessRequest();
			// The caller lets go at once: the module keeps the request until its completion ran.
		});
	}
	for (std::thread& Starter : Starters)
	{
		Starter.join();
	}
	ASSERT_TRUE(TickUntil([&]() {
		for (const FCompletion& Completion : Completions)
		{
			if (Completion.Calls == 0)
			{
				return false;
			}
		}
		return true;
	}));
	for (const FCompletion& Completion : Completions)
	{
		EXPECT_EQ(Completion.Calls, 1);
		EXPECT_TRUE(Completion.bSucceeded);
		EXPECT_EQ(Completion.ThreadId, FPlatformTLS::GetCurrentThreadId());
	}
	EXPECT_EQ(FHttpModule::Get().GetHttpManager().GetNumRequests(), 0);
}

TEST_F(FHttpTest, FailuresCompleteOnceWithoutAResponse)
{
	const int RefusedPort = FindClosedPort();
	struct FFailureCase
	{
		const char* Name;
		FString Verb;
		std::string Url;
		float Timeout;
		EHttpRequestStatus::Type Status;
	};
	const FFailureCase Cases[] = {
		{"refused", TEXT("GET"), "http://127.0.0.1:" + std::to_string(RefusedPort) + "/echo", 0.0f, EHttpRequestStatus::Failed_ConnectionError},
		{"time-out", TEXT("GET"), Server.Url("/stall"), 0.3f, EHttpRequestStatus::Failed},
		{"not the web's scheme", TEXT("GET"), "file:///etc/hostname", 0.0f, EHttpRequestStatus::Failed},
		{"verb with a request line in it", TEXT("GET /other HTTP/1.1\r\nX-Injected: 1\r\n"), Server.Url("/echo"), 0.0f, EHttpRequestStatus::Failed},
	};
	for (const FFailureCase& Case : Cases)
	{
		FHttpRequestRef Request = MakeRequest(Case.Verb, Case.Url);
		if (Case.Timeout > 0.0f)
		{
			Request->SetTimeout(Case.Timeout);
		}
		FCompletion Completion;
		BindCompletion(Request, Completion);
		ASSERT_TRUE(Request->ProcessRequest()) << Case.Name;
		ASSERT_TRUE(TickUntil([&]() { return Completion.Calls > 0; })) << Case.Name;
		FTicker::GetCoreTicker().Tick(0.0f);
		EXPECT_EQ(Completion.Calls, 1) << Case.Name;
		EXPECT_FALSE(Completion.bSucceeded) << Case.Name;
		EXPECT_FALSE(Completion.Response.IsValid()) << Case.Name;
		EXPECT_FALSE(Request->GetResponse().IsValid()) << Case.Name;
		EXPECT_EQ(Request->GetStatus(), Case.Status) << Case.Name;
		if (Case.Timeout > 0.0f)
		{
			EXPECT_GE(Request->GetElapsedTime(), Case.Timeout * 0.9f) << Case.Name;
		}
	}
	EXPECT_FALSE(MakeRequest(TEXT("GET"), "")->ProcessRequest()) << "no URL, no request";
}

TEST_F(FHttpTest, AReplyLargerThanTheLimitFailsItsRequest)
{
	FHttpModule::Get().SetMaxResponseContentSize(4096);
	struct FSizeCase
	{
		const char* Path;
		bool bSucceeds;
	};
	const FSizeCase Cases[] = {
		{"/sized?n=4096", true},
		{"/sized?n=4097", false},
		{"/chunked?n=4096", true},
		{"/chunked?n=100000", false},
	};
	for (const FSizeCase& Case : Cases)
	{
		FHttpRequestRef Request = MakeRequest(TEXT("GET"), Server.Url(Case.Path));
		FCompletion Completion;
		BindCompletion(Request, Completion);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(TickUntil([&]() { return Completion.Calls > 0; })) << Case.Path;
		EXPECT_EQ(Completion.bSucceeded, Case.bSucceeds) << Case.Path;
		EXPECT_EQ(Completion.Response.IsValid() ? Completion.Response->GetContentLength() : 0, Case.bSucceeds ? 4096 : 0) << Case.Path;
	}
}

TEST_F(FHttpTest, ACancelledRequestCompletesOnceWithAFailure)
{
	// Never started: the completion runs at once.
	FHttpRequestRef Unstarted = MakeRequest(TEXT("GET"), Server.Url("/echo"));
	FCompletion UnstartedCompletion;
	BindCompletion(Unstarted, UnstartedCompletion);
	Unstarted->CancelRequest();
	EXPECT_EQ(UnstartedCompletion.Calls, 1);
	EXPECT_FALSE(UnstartedCompletion.bSucceeded);

	// Under way: it ends on the HTTP thread and completes on the next ticks.
	FHttpRequestRef Stalled = MakeRequest(TEXT("GET"), Server.Url("/stall"));
	FCompletion StalledCompletion;
	BindCompletion(Stalled, StalledCompletion);
	ASSERT_TRUE(Stalled->ProcessRequest());
	ASSERT_TRUE(Server.WaitForStalledRequest());
	Stalled->CancelRequest();
	Stalled->CancelRequest();
	ASSERT_TRUE(TickUntil([&]() { return StalledCompletion.Calls > 0; }));
	EXPECT_FALSE(StalledCompletion.bSucceeded);
	EXPECT_EQ(Stalled->GetStatus(), EHttpRequestStatus::Failed);

	// Done already: cancelling changes nothing.
	FHttpRequestRef Done = MakeRequest(TEXT("GET"), Server.Url("/echo"));
	FCompletion DoneCompletion;
	BindCompletion(Done, DoneCompletion);
	ASSERT_TRUE(Done->ProcessRequest());
	ASSERT_TRUE(TickUntil([&]() { return DoneCompletion.Calls > 0; }));
	Done->CancelRequest();
	FTicker::GetCoreTicker().Tick(0.0f);

	EXPECT_EQ(UnstartedCompletion.Calls, 1);
	EXPECT_EQ(StalledCompletion.Calls, 1);
	EXPECT_EQ(DoneCompletion.Calls, 1);
	EXPECT_TRUE(DoneCompletion.bSucceeded);
}

TEST_F(FHttpTest, HeadersWithLineBreaksAreLeftOutAndEmptyValuesAreSent)
{
	FLogCapture Log;
	FHttpRequestRef Request = MakeRequest(TEXT("GET"), Server.Url("/echo"));
	Request->SetHeader(TEXT("X-Trace"), TEXT("a\r\nX-Injected: 1"));
	Request->SetHeader(TEXT("X-Bad\nName"), TEXT("b"));
	Request->SetHeader(TEXT("Authorization"), TEXT(""));
	Request->SetHeader(TEXT("Accept"), TEXT("text/plain"));
	Request->AppendToHeader(TEXT("Accept"), TEXT("application/json"));
	EXPECT_EQ(Request->GetHeader(TEXT("accept")), TEXT("text/plain, application/json"));
	EXPECT_EQ(Log.Count(TEXT("is left out"), FName(TEXT("LogHttp")), ELogVerbosity::Warning), 2);

	// The head exactly as it goes on the wire, where an injected line or a lost empty header would show.
	FRawRequestCapture Capture;
	Request->SetURL(FString::Printf(TEXT("http://127.0.0.1:%d/head"), Capture.Port()));
	FCompletion Completion;
	BindCompletion(Request, Completion);
	ASSERT_TRUE(Request->ProcessRequest());
	const std::string Head = Capture.WaitForRequestHead();
	ASSERT_TRUE(TickUntil([&]() { return Completion.Calls > 0; }));
	EXPECT_TRUE(Completion.bSucceeded);
	EXPECT_EQ(Head.find("X-Injected"), std::string::npos) << Head;
	EXPECT_EQ(Head.find("X-Trace"), std::string::npos) << Head;
	EXPECT_NE(Head.find("\r\nAuthorization:\r\n"), std::string::npos) << Head;
	EXPECT_NE(Head.find("\r\nAccept: text/plain, application/json\r\n"), std::string::npos) << Head;
	EXPECT_EQ(Head.rfind("GET /head HTTP/1.1\r\n", 0), 0u) << Head;
}

TEST_F(FHttpTest, TimeOutsAndTheSwitchComeFromTheEnginesHttpSettings)
{
	EXPECT_EQ(FHttpModule::Get().GetHttpTimeout(), 180.0f);
	EXPECT_EQ(FHttpModule::Get().GetHttpConnectionTimeout(), -1.0f);
	EXPECT_TRUE(FHttpModule::Get().IsHttpEnabled());

	FTestTempDirectory Project;
	const FString Root = UTF8_TO_TCHAR(Project.Path().c_str());
	FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3 }"), *(Root / TEXT("Stage.uproject")));
	FFileHelper::SaveStringToFile(TEXT("[HTTP]\nHttpTimeout=7.5\nHttpConnectionTimeout=3\nHttpReceiveTimeout=4\nHttpMaxConnectionsPerServer=2\nbEnableHttp=False\n"), *(Root / TEXT("Config/DefaultEngine.ini")));
	FPaths::SetProjectFilePath(Root / TEXT("Stage.uproject"));
	FConfigCacheIni::InitializeConfigSystem();
	FHttpModule::Get().UpdateConfigs();
	FPaths::SetProjectFilePath(FString());

	EXPECT_EQ(FHttpModule::Get().GetHttpTimeout(), 7.5f);
	EXPECT_EQ(FHttpModule::Get().GetHttpConnectionTimeout(), 3.0f);
	EXPECT_EQ(FHttpModule::Get().GetHttpReceiveTimeout(), 4.0f);
	EXPECT_EQ(FHttpModule::Get().GetHttpMaxConnectionsPerServer(), 2);
	EXPECT_FALSE(FHttpModule::Get().IsHttpEnabled());
	FCompletion Completion;
	FHttpRequestRef Request = MakeRequest(TEXT("GET"), Server.Url("/echo"));
	BindCompletion(Request, Completion);
	EXPECT_FALSE(Request->ProcessRequest()) << "with HTTP switched off nothing starts";
	EXPECT_EQ(Completion.Calls, 0);

	// The project's config goes with the test: the next test's module reads the engine's defaults again.
	FConfigCacheIni::InitializeConfigSystem();
}

TEST_F(FHttpTest, ShutDownAbandonsRequestsUnderWayWithoutRunningTheirCompletions)
{
	FHttpRequestRef Stalled = MakeRequest(TEXT("GET"), Server.Url("/stall"));
	FCompletion Completion;
	BindCompletion(Stalled, Completion);
	ASSERT_TRUE(Stalled->ProcessRequest());
	ASSERT_TRUE(Server.WaitForStalledRequest());
	const double Start = FPlatformTime::Seconds();
	FModuleManager::Get().UnloadModule(TEXT("HTTP"));
	EXPECT_LT(FPlatformTime::Seconds() - Start, 2.0);
	EXPECT_EQ(Completion.Calls, 0) << "the objects a completion calls may be gone at shut-down";
	EXPECT_EQ(Stalled->GetStatus(), EHttpRequestStatus::Failed);
}
