/*
 * Tests the authentication subsystem against the fixture's simulated service, using
 * FNorvoAuthTest's Auth, Listener, Service and Log. Each test starts requests and waits with
 * WaitForEvents or WaitForLog until they are heard. It then checks the described events, the
 * stored tokens, the IsAuthenticated flag, the LogNorvoAuth error lines and the service's request
 * counts. Faults are set per endpoint from the text parseFaultText reads, such as
 * "login:count=1,status=503". StallOnce holds one request until releaseStalled, so a test can make
 * a reply arrive after a newer request.
 */
#include "CoreMinimal.h"
#include "NorvoAuthTestSupport.h"
#include "NorvoRenderManagerService/RequestParsing.h"
#include "TestTcpListener.h"
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>

using norvo::sim::EndpointFault;

namespace
{
	// Parses the fault text and drops the endpoint name. A parse failure is reported through
	// EXPECT with the parser's message, and the test goes on with whatever Parsed holds.
	EndpointFault Fault(const std::string& FaultText)
	{
		std::string Endpoint;
		EndpointFault Parsed;
		std::string Error;
		EXPECT_TRUE(norvo::sim::parseFaultText(FaultText, Endpoint, Parsed, Error)) << Error;
		return Parsed;
	}

	// Only stall and count are set, so the service holds just the next request on that endpoint
	// until releaseStalled.
	EndpointFault StallOnce()
	{
		EndpointFault Stall;
		Stall.stall = true;
		Stall.count = 1;
		return Stall;
	}

	FString Utf8(const std::string& Text)
	{
		return UTF8_TO_TCHAR(Text.c_str());
	}

	/** How a garbled body of the given kind is logged: its status and length, never its text. */
	FString DeserializeMessage(const char* Kind)
	{
		// Builds the same garbage body the service sends for this kind, so the expected message
		// carries its real length; for example, a 10-byte body gives "status 200, 10 bytes".
		std::string Body;
		norvo::sim::makeGarbageBody(Kind, Body);
		return FString::Printf(TEXT("Failed to deserialize response content: status 200, %d bytes"), (int32)Body.size());
	}

	// One faulty reply: the fault text after the endpoint and count, either BodyKind or Message
	// for the single expected error line, and the listener's events in order.
	struct FReplyCase
	{
		const char* Fault;
		/** For the deserialize message: the garbage kind, whose length the message gives. */
		const char* BodyKind;
		const TCHAR* Message;
		TArray<FString> Events;
	};
}

class AuthSubsystem : public FNorvoAuthTest
{
};

TEST_F(AuthSubsystem, LogsInRefreshesVerifiesAndConvertsWithoutEverLoggingASecret)
{
	EXPECT_FALSE(Auth->IsAuthenticated());
	ASSERT_TRUE(LogIn()) << TCHAR_TO_UTF8(*FString::Join(Listener->Describe(), TEXT("; ")));
	// The login's event; its First is the access token the subsystem stores.
	const FNorvoAuthHeardEvent Login = Listener->Heard[0];
	// Listeners of a login hear the flag as the login left it when it started.
	EXPECT_FALSE(Login.bAuthenticatedDuring);
	EXPECT_TRUE(Auth->IsAuthenticated());
	EXPECT_EQ(Auth->AccessToken, Login.First);
	// The service reports which family a token belongs to; a refresh must stay in the login
	// family.
	EXPECT_EQ(Service.accessTokenFamily(TCHAR_TO_UTF8(*Login.First)), "login");

	Auth->RefreshAccessToken();
	ASSERT_TRUE(WaitForEvents(2));
	const FNorvoAuthHeardEvent Refresh = Listener->Heard[1];
	EXPECT_EQ(Refresh.Name, TEXT("TokenSuccess"));
	EXPECT_NE(Refresh.First, Login.First);
	EXPECT_EQ(Auth->AccessToken, Refresh.First);
	EXPECT_EQ(Service.accessTokenFamily(TCHAR_TO_UTF8(*Refresh.First)), "login");

	Auth->VerifyAccessToken(ServiceUrl() + TEXT("/auth/v1/verify"));
	ASSERT_TRUE(WaitForEvents(3));
	EXPECT_EQ(Listener->Heard[2].Describe(), TEXT("VerifySuccess()"));

	// Without a token of its own the conversion sends the stored access token.
	Auth->ConvertAccessToken(ServiceUrl(), FString());
	// The flag drops as soon as the conversion starts, stays down while its Native and
	// ConvertSuccess events are heard, and is up again afterwards.
	EXPECT_FALSE(Auth->IsAuthenticated());
	ASSERT_TRUE(WaitForEvents(5));
	// A conversion reports twice: Native(true), then ConvertSuccess carrying the new pair.
	EXPECT_EQ(Listener->Heard[3].Describe(), TEXT("Native(true)"));
	EXPECT_EQ(Listener->Heard[4].Name, TEXT("ConvertSuccess"));
	EXPECT_FALSE(Listener->Heard[3].bAuthenticatedDuring);
	EXPECT_FALSE(Listener->Heard[4].bAuthenticatedDuring);
	const FString RenderManagerToken = Listener->Heard[4].First;
	EXPECT_EQ(Auth->AccessToken, RenderManagerToken);
	EXPECT_EQ(Service.accessTokenFamily(TCHAR_TO_UTF8(*RenderManagerToken)), "render_manager");
	EXPECT_TRUE(Auth->IsAuthenticated());

	// The lens pair is kept apart: the render manager's pair and its client are left alone.
	Auth->ConvertAccessTokenLens(ServiceUrl() + TEXT("/"), FString());
	ASSERT_TRUE(WaitForEvents(6));
	ASSERT_EQ(Listener->Heard[5].Name, TEXT("ConvertSuccess"));
	const FString LensToken = Listener->Heard[5].First;
	EXPECT_EQ(Service.accessTokenFamily(TCHAR_TO_UTF8(*LensToken)), "lens");
	EXPECT_EQ(Auth->GetLensAccessToken(), LensToken);
	EXPECT_EQ(Auth->GetLensRefreshToken(), Listener->Heard[5].Second);
	EXPECT_EQ(Auth->AccessToken, RenderManagerToken);
	EXPECT_TRUE(Auth->IsAuthenticated());
	// Exactly six events in all, so no request raised a second or stray event.
	EXPECT_EQ(Listener->Heard.Num(), 6) << TCHAR_TO_UTF8(*FString::Join(Listener->Describe(), TEXT("; ")));

	// The password, the service token, and both tokens of each successful pair event.
	TArray<FString> Secrets = {UTF8_TO_TCHAR(GNorvoTestPassword), UTF8_TO_TCHAR(GNorvoTestServiceToken)};
	for (const FNorvoAuthHeardEvent& Event : Listener->Heard)
	{
		if (Event.Name.EndsWith(TEXT("Success")) && !Event.First.IsEmpty())
		{
			Secrets.Add(Event.First);
			Secrets.Add(Event.Second);
		}
	}
	// Login, refresh, convert and lens give 4 pairs, 2 + 2 * 4 = 10 values. VerifySuccess carries
	// no token and Native's name does not end in Success, so neither adds any.
	EXPECT_EQ(Secrets.Num(), 2 + 2 * 4);
	// Every captured line of every category is searched for every value.
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		for (const FString& Secret : Secrets)
		{
			EXPECT_FALSE(Line.Text.Contains(Secret)) << "logged a secret: " << TCHAR_TO_UTF8(*Line.Text);
		}
	}
}

TEST_F(AuthSubsystem, ConvertsAProvidedServiceToken)
{
	Auth->ConvertAccessToken(ServiceUrl(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
	ASSERT_TRUE(WaitForEvents(2));
	EXPECT_EQ(Listener->Heard[0].Describe(), TEXT("Native(true)"));
	EXPECT_EQ(Service.accessTokenFamily(TCHAR_TO_UTF8(*Auth->AccessToken)), "render_manager");
	EXPECT_TRUE(Auth->IsAuthenticated());
}

TEST_F(AuthSubsystem, SendsNamesAndPasswordsAsUtf8)
{
	// Both strings hold multi-byte UTF-8 sequences, so the login succeeds only if the service
	// receives the same bytes that addUser registered.
	const std::string User = "J\xc3\xbcrgen";
	const std::string Password = "p\xc3\xa4ss \xe2\x82\xac \xf0\x9f\x94\x91";
	Service.addUser(User, Password);
	Auth->CreateAccessToken(Utf8(User), Utf8(Password));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(Listener->Heard[0].Name, TEXT("TokenSuccess")) << TCHAR_TO_UTF8(*Listener->Heard[0].Describe());
}

TEST_F(AuthSubsystem, EveryLoginReplyThatIsNotAUsablePairFailsAndKeepsThePreviousPair)
{
	ASSERT_TRUE(LogIn());
	const FString Previous = Auth->AccessToken;
	// A non-200 status is logged with its code as "Token request invalid". A 200 body that cannot
	// be deserialized gives the length-only message and "Token request failed". An object without
	// two usable token strings gives "Could not retrieve access token". The huge body ends with
	// status 0.
	const TArray<FReplyCase> Cases = {
		{"status=201", nullptr, TEXT("Token request failed with http error code : 201"), {TEXT("TokenFail(Error: Token request invalid,201)")}},
		{"status=503", nullptr, TEXT("Token request failed with http error code : 503"), {TEXT("TokenFail(Error: Token request invalid,503)")}},
		{"body=non_json", "non_json", nullptr, {TEXT("TokenFail(Error: Token request failed,200)")}},
		{"body=empty", "empty", nullptr, {TEXT("TokenFail(Error: Token request failed,200)")}},
		{"body=array", "array", nullptr, {TEXT("TokenFail(Error: Token request failed,200)")}},
		{"body=deep", "deep", nullptr, {TEXT("TokenFail(Error: Token request failed,200)")}},
		{"body=wrong_types", nullptr, TEXT("No field with name 'access_token' or 'refresh_token'"), {TEXT("TokenFail(Error: Could not retrieve access token,200)")}},
		{"body=missing_fields", nullptr, TEXT("No field with name 'access_token' or 'refresh_token'"), {TEXT("TokenFail(Error: Could not retrieve access token,200)")}},
		{"body=empty_strings", nullptr, TEXT("Empty 'access_token' or 'refresh_token' in the response"), {TEXT("TokenFail(Error: Could not retrieve access token,200)")}},
		{"body=huge", nullptr, TEXT("Token request failed with http error code : 0"), {TEXT("TokenFail(Error: Token request invalid,0)")}},
	};
	for (const FReplyCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Fault);
		// count=1 applies the fault to this single login, so each case sets its own.
		Service.setFault("login", Fault(std::string("login:count=1,") + Case.Fault));
		// Events and log lines from earlier cases are cleared, so the counts and event list below
		// belong to this case alone.
		Listener->Heard.Reset();
		Log.Clear();
		Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), UTF8_TO_TCHAR(GNorvoTestPassword));
		ASSERT_TRUE(WaitForEvents(Case.Events.Num()));
		EXPECT_EQ(Listener->Describe(), Case.Events);
		const FString Message = Case.BodyKind ? DeserializeMessage(Case.BodyKind) : FString(Case.Message);
		EXPECT_EQ(Log.Count(Message, TEXT("LogNorvoAuth"), ELogVerbosity::Error), 1) << *Log.Dump();
		// The failed login leaves the earlier access token in place but still lowers the flag.
		EXPECT_EQ(Auth->AccessToken, Previous);
		EXPECT_FALSE(Auth->IsAuthenticated());
	}

	// A wrong password is the service's own refusal.
	Listener->Heard.Reset();
	// A wrong password takes the normal path: the service answers 401 with no fault set.
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), TEXT("wrong"));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("TokenFail(Error: Token request invalid,401)")}));
	EXPECT_EQ(Auth->AccessToken, Previous);
}

TEST_F(AuthSubsystem, EveryConversionReplyThatIsNotAUsablePairRaisesTheThreeFailures)
{
	// A failed conversion raises three events: TokenFail, Native(false), then ConvertFail. For
	// wrong_types, missing_fields and empty_strings, ConvertFail's text names the missing fields
	// rather than repeating TokenFail's.
	const TArray<FReplyCase> Cases = {
		{"status=201", nullptr, TEXT("Convert token request failed with http error code : 201"),
			{TEXT("TokenFail(Error: Convert token request invalid,201)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request invalid,201)")}},
		{"status=401", nullptr, TEXT("Convert token request failed with http error code : 401"),
			{TEXT("TokenFail(Error: Convert token request invalid,401)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request invalid,401)")}},
		{"body=non_json", "non_json", nullptr,
			{TEXT("TokenFail(Error: Token request failed,200)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request failed,200)")}},
		{"body=array", "array", nullptr,
			{TEXT("TokenFail(Error: Token request failed,200)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request failed,200)")}},
		{"body=wrong_types", nullptr, TEXT("No field with name 'access_token' or 'refresh_token'"),
			{TEXT("TokenFail(Error: Could not retrieve access token,200)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: No field with name 'access_token' or 'refresh_token',200)")}},
		{"body=missing_fields", nullptr, TEXT("No field with name 'access_token' or 'refresh_token'"),
			{TEXT("TokenFail(Error: Could not retrieve access token,200)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: No field with name 'access_token' or 'refresh_token',200)")}},
		{"body=empty_strings", nullptr, TEXT("Empty 'access_token' or 'refresh_token' in the response"),
			{TEXT("TokenFail(Error: Could not retrieve access token,200)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: No field with name 'access_token' or 'refresh_token',200)")}},
		{"body=huge", nullptr, TEXT("Convert token request failed with http error code : 0"),
			{TEXT("TokenFail(Error: Convert token request invalid,0)"), TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request invalid,0)")}},
	};
	for (const FReplyCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Fault);
		Service.setFault("convert", Fault(std::string("convert:count=1,") + Case.Fault));
		Listener->Heard.Reset();
		Log.Clear();
		Auth->ConvertAccessToken(ServiceUrl(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
		ASSERT_TRUE(WaitForEvents(Case.Events.Num()));
		EXPECT_EQ(Listener->Describe(), Case.Events);
		const FString Message = Case.BodyKind ? DeserializeMessage(Case.BodyKind) : FString(Case.Message);
		EXPECT_EQ(Log.Count(Message, TEXT("LogNorvoAuth"), ELogVerbosity::Error), 1) << *Log.Dump();
		// No login came first, so the token must still be empty: a failed conversion stores
		// nothing.
		EXPECT_TRUE(Auth->AccessToken.IsEmpty());
		EXPECT_FALSE(Auth->IsAuthenticated());
	}
}

TEST_F(AuthSubsystem, AFailedLensConversionLeavesTheRenderManagersClientAlone)
{
	// A successful render-manager conversion first, heard as Heard[0] and Heard[1].
	Auth->ConvertAccessToken(ServiceUrl(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
	ASSERT_TRUE(WaitForEvents(2));
	const FString RenderManagerToken = Auth->AccessToken;

	Service.setFault("convert_lens", Fault("convert_lens:status=500,count=1"));
	Auth->ConvertAccessTokenLens(ServiceUrl(), FString());
	ASSERT_TRUE(WaitForEvents(4));
	// The failed lens conversion raises TokenFail and ConvertFail but no Native event, and it
	// leaves the render manager's token as it was.
	EXPECT_EQ(Listener->Describe(), TArray<FString>({Listener->Heard[0].Describe(), Listener->Heard[1].Describe(),
		TEXT("TokenFail(Error: Convert token request invalid,500)"), TEXT("ConvertFail(Error: Convert token request invalid,500)")}));
	EXPECT_EQ(Auth->AccessToken, RenderManagerToken);
	EXPECT_TRUE(Auth->GetLensAccessToken().IsEmpty());
}

TEST_F(AuthSubsystem, RequestsThatCannotBeSentStillEndInAnEvent)
{
	// An empty address fails before any request is sent, yet gives the same three events as a
	// failed reply, with status 0.
	Auth->ConvertAccessToken(FString(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
	ASSERT_TRUE(WaitForEvents(3));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("TokenFail(Error: Convert token request invalid,0)"), TEXT("Native(false)"),
		TEXT("ConvertFail(Error: Convert token request invalid,0)")}));
	EXPECT_TRUE(Log.Contains(TEXT("Failed to convert access token: the render manager address is empty"), TEXT("LogNorvoAuth"), ELogVerbosity::Error));

	Listener->Heard.Reset();
	Auth->ConvertAccessTokenLens(FString(), FString());
	ASSERT_TRUE(WaitForEvents(2));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("TokenFail(Error: Convert token request invalid,0)"), TEXT("ConvertFail(Error: Convert token request invalid,0)")}));

	Listener->Heard.Reset();
	// Nothing has logged in and the failed conversion stored nothing, so the verification has no
	// token to send.
	Auth->VerifyAccessToken(ServiceUrl() + TEXT("/auth/v1/verify"));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("VerifyFail(Verify access token failed,0)")}));
	EXPECT_TRUE(Log.Contains(TEXT("Failed to verify access token: access token is empty"), TEXT("LogNorvoAuth"), ELogVerbosity::Error));

	// An address that is no http URL is refused by the library without a request.
	ASSERT_TRUE(LogIn());
	Listener->Heard.Reset();
	// LogIn above supplied a token, so this refusal comes from the URL's scheme alone.
	Auth->VerifyAccessToken(TEXT("file:///etc/passwd"));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("VerifyFail(Verify access token failed,0)")}));
	// None of the refused requests reached the service.
	EXPECT_EQ(Service.requestCount("convert") + Service.requestCount("convert_lens") + Service.requestCount("verify"), 0);
}

TEST_F(AuthSubsystem, TheStoredTokenGoesOnlyToTheHostsTheSettingsName)
{
	// A listener of a caller's own on another loopback address: the stored token must never reach it.
	FTestTcpListener Thief("127.0.0.2");
	// Thief listens on a second loopback address, so a request sent there is seen by Thief and
	// never by the service.
	const FString Elsewhere = UTF8_TO_TCHAR(Thief.HostAndPort().c_str());
	// The service's port is the text after the last colon of ServiceUrl; for a URL ending in
	// ":8080", RightChop keeps "8080" and Atoi gives 8080.
	const int32 ServicePort = FCString::Atoi(*ServiceUrl().RightChop(ServiceUrl().Find(TEXT(":"), ESearchCase::CaseSensitive, ESearchDir::FromEnd) + 1));
	ASSERT_TRUE(LogIn());

	struct FCase
	{
		const TCHAR* Name;
		FString Url;
	};
	// The user-part and backslash forms each hold both the service's address and Elsewhere in one
	// URL. localhost reaches the service's machine under a name the check does not accept. ftp is
	// not http.
	const FCase Untrusted[] = {
		{TEXT("another address"), TEXT("http://") + Elsewhere + TEXT("/steal")},
		{TEXT("the trusted host as a user part"), TEXT("http://127.0.0.1@") + Elsewhere + TEXT("/steal")},
		{TEXT("a backslash"), FString::Printf(TEXT("http://%s\\@127.0.0.1:%d/"), *Elsewhere, ServicePort)},
		{TEXT("another name for the trusted host"), FString::Printf(TEXT("http://localhost:%d/auth/v1/verify"), ServicePort)},
		{TEXT("no http URL"), TEXT("ftp://127.0.0.1/")},
	};
	for (const FCase& Case : Untrusted)
	{
		Listener->Heard.Reset();
		Auth->VerifyAccessToken(Case.Url);
		Auth->ConvertAccessToken(Case.Url, FString());
		Auth->ConvertAccessTokenLens(Case.Url, FString());
		// Three requests per URL give six events: one from verify, three from the conversion and
		// two from the lens conversion.
		ASSERT_TRUE(WaitForEvents(6)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("VerifyFail(Verify access token failed,0)"), TEXT("TokenFail(Error: Convert token request invalid,0)"),
			TEXT("Native(false)"), TEXT("ConvertFail(Error: Convert token request invalid,0)"), TEXT("TokenFail(Error: Convert token request invalid,0)"),
			TEXT("ConvertFail(Error: Convert token request invalid,0)")})) << TCHAR_TO_UTF8(Case.Name);
	}
	// Each of the three requests per URL logs one refusal line.
	EXPECT_EQ(Log.Count(TEXT("is neither the render manager's address nor a host of TrustedTokenHosts"), TEXT("LogNorvoAuth"), ELogVerbosity::Error), 3 * (int32)UE_ARRAY_COUNT(Untrusted));
	EXPECT_FALSE(Thief.WasConnectedTo()) << "nothing was sent to the caller's address";
	EXPECT_EQ(Service.requestCount("convert") + Service.requestCount("convert_lens") + Service.requestCount("verify"), 0);

	// The host the settings trust is served.
	Listener->Heard.Reset();
	Auth->VerifyAccessToken(ServiceUrl() + TEXT("/auth/v1/verify"));
	ASSERT_TRUE(WaitForEvents(1));
	EXPECT_EQ(Listener->Heard[0].Describe(), TEXT("VerifySuccess()"));
}

TEST_F(AuthSubsystem, ALateLoginReplyDoesNotReplaceTheNewerPair)
{
	Service.setFault("login", StallOnce());
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), UTF8_TO_TCHAR(GNorvoTestPassword));
	ASSERT_TRUE(Service.waitForStalled(1, 60000));

	// A second login starts while the first is held, and its reply arrives first.
	ASSERT_TRUE(LogIn());
	const FString Newer = Auth->AccessToken;
	// The held reply comes after the newer pair is stored; it must be dropped with a log line and
	// raise no event.
	Service.releaseStalled();
	ASSERT_TRUE(WaitForLog(TEXT("Dropped the reply to a token request that a newer request replaced")));
	// Both logins reached the service: the first was only held, not cancelled.
	EXPECT_EQ(Service.requestCount("login"), 2);
	EXPECT_EQ(Listener->Heard.Num(), 1);
	EXPECT_EQ(Auth->AccessToken, Newer);
	EXPECT_TRUE(Auth->IsAuthenticated());
}

TEST_F(AuthSubsystem, ALateLoginReplyDoesNotOverturnANewerFailure)
{
	Service.setFault("login", StallOnce());
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), UTF8_TO_TCHAR(GNorvoTestPassword));
	ASSERT_TRUE(Service.waitForStalled(1, 60000));

	// The newer login fails with 401 while the first is held, so the held success arriving later
	// must not restore a token or the flag.
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), TEXT("wrong"));
	ASSERT_TRUE(WaitForEvents(1));
	Service.releaseStalled();
	ASSERT_TRUE(WaitForLog(TEXT("Dropped the reply to a token request that a newer request replaced")));
	EXPECT_EQ(Listener->Describe(), TArray<FString>({TEXT("TokenFail(Error: Token request invalid,401)")}));
	EXPECT_TRUE(Auth->AccessToken.IsEmpty());
	EXPECT_FALSE(Auth->IsAuthenticated());
}

TEST_F(AuthSubsystem, AVerificationDoesNotRaiseTheFlagALaterConversionLowered)
{
	ASSERT_TRUE(LogIn());
	Service.setFault("verify", StallOnce());
	Auth->VerifyAccessToken(ServiceUrl() + TEXT("/auth/v1/verify"));
	ASSERT_TRUE(Service.waitForStalled(1, 60000));

	// The conversion lowers the flag and fails, so after the login there are four events. The held
	// verification, released after them, must report success without raising the flag again.
	Service.setFault("convert", Fault("convert:status=500,count=1"));
	Auth->ConvertAccessToken(ServiceUrl(), FString());
	ASSERT_TRUE(WaitForEvents(4));
	Service.releaseStalled();
	ASSERT_TRUE(WaitForEvents(5));
	EXPECT_EQ(Listener->Heard[4].Describe(), TEXT("VerifySuccess()"));
	EXPECT_FALSE(Auth->IsAuthenticated());
}

TEST_F(AuthSubsystem, RepliesThatArriveAfterTheSubsystemIsGoneAreDropped)
{
	// The held reply would be a 500 failure; once released it must be dropped, not logged as a
	// failure.
	Service.setFault("login", Fault("login:stall,status=500,count=1"));
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), UTF8_TO_TCHAR(GNorvoTestPassword));
	ASSERT_TRUE(Service.waitForStalled(1, 60000));

	// The listener leaves the root set and the engine shuts down before the release, so the reply
	// arrives with no subsystem to deliver it to.
	Listener->RemoveFromRoot();
	Listener = nullptr;
	Engine.Shutdown();
	Service.releaseStalled();

	// The engine is gone, so there is no game thread to pump: the library's thread logs the drop itself.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	// Polls the captured log every millisecond for up to ten seconds.
	while (!Log.Contains(TEXT("Dropped a token reply that arrived after the authentication subsystem was gone")) && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(Log.Contains(TEXT("Dropped a token reply that arrived after the authentication subsystem was gone")));
	// The 500 reply was never handled as a failure.
	EXPECT_FALSE(Log.Contains(TEXT("Token request failed with http error code : 500")));
}

namespace
{
	// Builds the fixture with the library variant given as the test parameter; one instance runs
	// per variant listed at the instantiation.
	class AuthWithoutLibrary : public FNorvoAuthTest, public ::testing::WithParamInterface<FNorvoAuthTestProject::ELibrary>
	{
	protected:
		AuthWithoutLibrary()
			: FNorvoAuthTest(GetParam())
		{
		}
	};
}

// Without a usable library nothing may call into it (its functions are bound on first call): each request is refused
// with a message naming the library, and still ends in its events.
TEST_P(AuthWithoutLibrary, RefusesEveryRequestWithAnErrorAndItsEvents)
{
	Auth->CreateAccessToken(UTF8_TO_TCHAR(GNorvoTestUser), UTF8_TO_TCHAR(GNorvoTestPassword));
	Auth->RefreshAccessToken();
	Auth->VerifyAccessToken(ServiceUrl() + TEXT("/auth/v1/verify"));
	Auth->ConvertAccessToken(ServiceUrl(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
	Auth->ConvertAccessTokenLens(ServiceUrl(), UTF8_TO_TCHAR(GNorvoTestServiceToken));
	ASSERT_TRUE(WaitForEvents(6));
	const FString Refused = TEXT("Error: Authentication library not loaded");
	// The refused login and refresh were replaced by the requests after them; only the newest pair request reports.
	EXPECT_EQ(Listener->Describe(), TArray<FString>({
		FString::Printf(TEXT("VerifyFail(%s,0)"), *Refused),
		FString::Printf(TEXT("TokenFail(%s,0)"), *Refused), TEXT("Native(false)"), FString::Printf(TEXT("ConvertFail(%s,0)"), *Refused),
		FString::Printf(TEXT("TokenFail(%s,0)"), *Refused), FString::Printf(TEXT("ConvertFail(%s,0)"), *Refused)}))
		<< TCHAR_TO_UTF8(*FString::Join(Listener->Describe(), TEXT("; ")));
	// Each of the five operations logs its own refusal exactly once, including the login and
	// refresh whose events were replaced.
	for (const TCHAR* Operation : {TEXT("create an access token"), TEXT("refresh the access token"), TEXT("verify the access token"),
			 TEXT("convert the access token"), TEXT("convert the access token for the lens service")})
	{
		EXPECT_EQ(Log.Count(FString::Printf(TEXT("Cannot %s: the authentication library libNorvoAuthAPI.so is not loaded"), Operation), TEXT("LogNorvoAuth"), ELogVerbosity::Error), 1)
			<< TCHAR_TO_UTF8(Operation);
	}
	EXPECT_FALSE(Auth->IsAuthenticated());
	// None of the login, refresh, verify or convert endpoints received a request.
	EXPECT_EQ(Service.requestCount("login") + Service.requestCount("refresh") + Service.requestCount("verify") + Service.requestCount("convert"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthWithoutLibrary,
	::testing::Values(FNorvoAuthTestProject::ELibrary::Missing, FNorvoAuthTestProject::ELibrary::NotALibrary, FNorvoAuthTestProject::ELibrary::Incomplete),
	[](const ::testing::TestParamInfo<FNorvoAuthTestProject::ELibrary>& Info) {
		// Names each instantiation; the only other value listed, Incomplete, is named
		// LacksAFunction.
		switch (Info.param)
		{
			case FNorvoAuthTestProject::ELibrary::Missing:
				return std::string("Missing");
			case FNorvoAuthTestProject::ELibrary::NotALibrary:
				return std::string("NotALibrary");
			default:
				return std::string("LacksAFunction");
		}
	});
