/*
 * Drives the Remote Control web server with HTTP requests and checks each reply's status and JSON.
 * Table-driven cases (FCallCase, FErrorCase) pair a request with either the exact condensed reply
 * or a status and a fragment of errorMessage, and each case runs in a loop that labels any failure
 * with its case name. Fixture objects are rooted for the length of a test, and the fixture
 * library's static fields (LastMode, LastCallThreadId, HiddenCalls) show which calls reached the
 * game thread. Further tests cover stopping while a call is queued, console commands, the start
 * rules, multihome binding and property reads.
 */
#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTLS.h"
#include "Misc/CommandLine.h"
#include "RemoteControlServerTest.h"
#include "RemoteFixtureLibrary.h"
#include "UObject/Package.h"

// The Remote Control web server called by a real HTTP client: calls run through reflection on the game thread (this
// test's thread, which pumps the game-thread queue while it waits), replies carry "ReturnValue" and the out
// parameters, and every bad request gets its error status.

using namespace RemoteControlTest;

namespace
{
	// One successful call: Body is the full JSON request, and ExpectedReply must equal the reply
	// after Condensed, so key order and number formatting must match exactly.
	struct FCallCase
	{
		const char* Name;
		std::string Body;
		const TCHAR* ExpectedReply;
	};

	// One rejected request. The property test leaves Method, Path and ContentType empty because
	// its Access lambda supplies the route, and it uses Body only as extra fields.
	struct FErrorCase
	{
		const char* Name;
		std::string Method;
		std::string Path;
		std::string Body;
		std::string ContentType;
		// HTTP status the server must answer with.
		int Status;
		/** A part of the reply's errorMessage: every error reply has one. */
		const char* MessagePart;
	};
}

TEST_F(FRemoteControlTest, CallsRunThroughReflectionAndReplyWithTheReturnValueAndOutParameters)
{
	StartServer();
	// The cases share one server and run in order. The last SetMode case names Recording, so
	// LastMode must end as Recording. The lowercase add case shows that names match regardless of
	// case, and -2 + 2147483647 = 2147483645 stays within int32. The lowest-float case sits just
	// inside half a step past the largest magnitude, so it still rounds to it; the error test
	// refuses the value at half a step.
	const FCallCase Cases[] = {
		{"int parameters", CallBody(LibraryPath, "Add", "{\"A\":2,\"B\":40}"), TEXT("{\"ReturnValue\":42}")},
		{"names in any case", CallBody(LibraryPath, "add", "{\"a\":-2,\"b\":2147483647}"), TEXT("{\"ReturnValue\":2147483645}")},
		{"struct with a map", CallBody(LibraryPath, "GetStatus", "{\"Ip\":\"127.0.0.2\"}"), TEXT("{\"ReturnValue\":{\"Ip\":\"127.0.0.2\",\"Statuses\":{\"engine\":1,\"tracking\":0}}}")},
		{"enum by value", CallBody(LibraryPath, "SetMode", "{\"Mode\":1}"), TEXT("{\"ReturnValue\":true}")},
		{"enum by name", CallBody(LibraryPath, "SetMode", "{\"Mode\":\"Recording\"}"), TEXT("{\"ReturnValue\":true}")},
		{"out parameters by name", CallBody(LibraryPath, "Split", "{\"Text\":\"a,b,c\"}"), TEXT("{\"OutParts\":[\"a\",\"b\",\"c\"],\"Count\":3}")},
		{"float, bool, array, byte, text", CallBody(LibraryPath, "Describe", "{\"Ratio\":0.5,\"bFlag\":true,\"Numbers\":[1,2],\"Small\":255,\"Label\":\"caf\xC3\xA9\"}"),
			TEXT("{\"ReturnValue\":\"0.50 yes 2 255 caf\u00e9\"}")},
		// The usual text of the largest float, a little past it, rounds to it; so does all up to half a step past.
		{"the largest float", CallBody(LibraryPath, "Describe", "{\"Ratio\":3.4028235e38}"), TEXT("{\"ReturnValue\":\"340282346638528859811704183484516925440.00 no 0 0 \"}")},
		{"the lowest float", CallBody(LibraryPath, "Describe", "{\"Ratio\":-3.4028235677973362e38}"), TEXT("{\"ReturnValue\":\"-340282346638528859811704183484516925440.00 no 0 0 \"}")},
		{"no parameters at all", CallBody(LibraryPath, "Add"), TEXT("{\"ReturnValue\":0}")},
		{"transaction asked for", "{\"objectPath\":\"" + std::string(LibraryPath) + "\",\"functionName\":\"Add\",\"parameters\":{\"A\":1},\"generateTransaction\":true}", TEXT("{\"ReturnValue\":1}")},
	};
	for (const FCallCase& Case : Cases)
	{
		const FReply Reply = Call(Case.Body);
		EXPECT_EQ(Reply.Status, 200) << Case.Name << ": " << Reply.Body;
		// An assert rather than an expect, so the test stops before Condensed is given an invalid
		// object.
		ASSERT_TRUE(Reply.Json.IsValid()) << Case.Name << ": " << Reply.Body;
		EXPECT_EQ(Condensed(MakeShared<FJsonValueObject>(Reply.Json)), Case.ExpectedReply) << Case.Name;
	}
	EXPECT_EQ(URemoteFixtureLibrary::LastMode, ERemoteFixtureMode::Recording);
	// Equality with the test thread's id holds only if the call ran on the thread that pumps the
	// game-thread queue.
	EXPECT_EQ(URemoteFixtureLibrary::LastCallThreadId, FPlatformTLS::GetCurrentThreadId()) << "calls run on the game thread";
}

TEST_F(FRemoteControlTest, AnObjectsOwnFunctionsAreCalledByItsPathWithObjectsAsPaths)
{
	StartServer();
	// Both objects are rooted so garbage collection cannot free them between requests; each is
	// unrooted at the end of the test.
	URemoteFixtureTarget* Target = NewObject<URemoteFixtureTarget>(GetTransientPackage(), TEXT("RemoteTarget"));
	URemoteFixtureTarget* Other = NewObject<URemoteFixtureTarget>(GetTransientPackage(), TEXT("RemoteOther"));
	Target->AddToRoot();
	Other->AddToRoot();
	const std::string TargetPath = TCHAR_TO_UTF8(*Target->GetPathName());
	const std::string OtherPath = TCHAR_TO_UTF8(*Other->GetPathName());

	EXPECT_EQ(Call(CallBody(TargetPath, "SetValue", "{\"NewValue\":7}")).Status, 200);
	EXPECT_EQ(Target->Value, 7);
	// An object parameter travels as its path string and is resolved to Other.
	EXPECT_EQ(Call(CallBody(TargetPath, "Remember", "{\"Other\":\"" + OtherPath + "\"}")).Status, 200);
	EXPECT_EQ(Target->Remembered, Other);
	// A JSON null clears an object parameter.
	EXPECT_EQ(Call(CallBody(TargetPath, "Remember", "{\"Other\":null}")).Status, 200);
	EXPECT_EQ(Target->Remembered, nullptr);
	// A path that names no object is a bad value (400), unlike an unknown target object, which the
	// error test expects as 404.
	const FReply Missing = Call(CallBody(TargetPath, "Remember", "{\"Other\":\"/Engine/Transient.Nobody\"}"));
	EXPECT_EQ(Missing.Status, 400) << Missing.Body;
	EXPECT_EQ(Call(CallBody(TargetPath, "Add", "{\"A\":1}")).Status, 404) << "a library function is not a function of this object";

	Target->RemoveFromRoot();
	Other->RemoveFromRoot();
}

TEST_F(FRemoteControlTest, BadRequestsGetTheirErrorStatusAndNothingIsCalled)
{
	StartServer();
	// 600 opening brackets followed by 600 closing ones form well-formed JSON nested deeper than
	// the server accepts, so the refusal comes from the depth check and not from a syntax error.
	std::string Nested;
	for (int Index = 0; Index < 600; ++Index)
	{
		Nested += "[";
	}
	Nested += std::string(600, ']');
	// 2147483648 and 256 are each one past the maximum of their types. 1e308 and -3.5e38 lie
	// outside the float range. 3.4028235677973366e38 lies half a step above the largest float and
	// is refused. The 2 MiB body of spaces exceeds the 1 MiB limit named in the message.
	const FErrorCase Cases[] = {
		{"unknown object", "PUT", "/remote/object/call", CallBody("/Script/Nowhere.Default__Nothing", "Add"), "application/json", 404, "does not exist"},
		{"unknown function", "PUT", "/remote/object/call", CallBody(LibraryPath, "Subtract"), "application/json", 404, "Subtract"},
		{"not callable from Blueprints", "PUT", "/remote/object/call", CallBody(LibraryPath, "Hidden"), "application/json", 404, "not callable remotely"},
		{"unknown parameter", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"A\":1,\"C\":2}"), "application/json", 400, "no parameter C"},
		{"the return value as a parameter", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"ReturnValue\":2}"), "application/json", 400, "no parameter ReturnValue"},
		{"string for an int", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"A\":\"two\"}"), "application/json", 400, "expected a number"},
		{"fraction for an int", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"A\":1.5}"), "application/json", 400, "does not fit"},
		{"int beyond its type", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"A\":2147483648}"), "application/json", 400, "does not fit"},
		{"byte beyond its type", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Small\":256}"), "application/json", 400, "does not fit"},
		{"float beyond its type", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Ratio\":1e308}"), "application/json", 400, "does not fit a float"},
		{"float half a step past its largest", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Ratio\":3.4028235677973366e38}"), "application/json", 400, "does not fit a float"},
		{"float below its type", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Ratio\":-3.5e38}"), "application/json", 400, "does not fit a float"},
		{"number for a bool", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"bFlag\":1}"), "application/json", 400, "expected a boolean"},
		{"unknown enum value", "PUT", "/remote/object/call", CallBody(LibraryPath, "SetMode", "{\"Mode\":\"Flying\"}"), "application/json", 400, "Flying"},
		{"number that is no enum value", "PUT", "/remote/object/call", CallBody(LibraryPath, "SetMode", "{\"Mode\":7}"), "application/json", 400, "7 is no value of"},
		{"object for an array", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Numbers\":{\"a\":1}}"), "application/json", 400, "expected an array"},
		{"parameters not an object", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "[1,2]"), "application/json", 400, "parameters"},
		{"no object path", "PUT", "/remote/object/call", "{\"functionName\":\"Add\"}", "application/json", 400, "objectPath"},
		{"function name not a string", "PUT", "/remote/object/call", "{\"objectPath\":\"x\",\"functionName\":3}", "application/json", 400, "functionName"},
		{"transaction not a bool", "PUT", "/remote/object/call", "{\"objectPath\":\"x\",\"functionName\":\"y\",\"generateTransaction\":\"yes\"}", "application/json", 400, "generateTransaction"},
		{"body not JSON", "PUT", "/remote/object/call", "objectPath=x&functionName=y", "application/json", 400, "not valid JSON"},
		{"body a JSON array", "PUT", "/remote/object/call", "[{\"objectPath\":\"x\"}]", "application/json", 400, "not a JSON object"},
		{"empty body", "PUT", "/remote/object/call", "", "application/json", 400, "not valid JSON"},
		{"nested beyond the limit", "PUT", "/remote/object/call", CallBody(LibraryPath, "Describe", "{\"Numbers\":" + Nested + "}"), "application/json", 400, "nest deeper"},
		{"not sent as JSON", "PUT", "/remote/object/call", CallBody(LibraryPath, "Add"), "application/x-www-form-urlencoded", 415, "application/json"},
		{"larger than the server takes", "PUT", "/remote/object/call", std::string(2 * 1024 * 1024, ' '), "application/json", 413, "larger than 1 MiB"},
		{"another route", "PUT", "/remote/object/event", CallBody(LibraryPath, "Add"), "application/json", 404, "No route PUT /remote/object/event"},
		{"another verb", "POST", "/remote/object/call", CallBody(LibraryPath, "Add"), "application/json", 404, "No route POST /remote/object/call"},
	};
	// Each case is sent exactly as given, so the method, route and content type are under test as
	// well as the body.
	for (const FErrorCase& Case : Cases)
	{
		const FReply Reply = Send(Case.Method, Case.Path, Case.Body, Case.ContentType);
		// The body is cut to 300 characters to keep the failure output of the large cases short.
		EXPECT_EQ(Reply.Status, Case.Status) << Case.Name << ": " << Reply.Body.substr(0, 300);
		FString Message;
		// Every error reply, whatever its status, must be a JSON object with a string
		// errorMessage.
		ASSERT_TRUE(Reply.Json.IsValid() && Reply.Json->TryGetStringField(TEXT("errorMessage"), Message)) << Case.Name << ": " << Reply.Body.substr(0, 300);
		EXPECT_TRUE(Message.Contains(UTF8_TO_TCHAR(Case.MessagePart))) << Case.Name << ": " << TCHAR_TO_UTF8(*Message);
	}
	// Hidden was looked up but refused before it ran.
	EXPECT_EQ(URemoteFixtureLibrary::HiddenCalls, 0);

	// The info route lists the call route, and a GET with an empty body still gets 200.
	const FReply Info = Send("GET", "/remote/info", std::string());
	EXPECT_EQ(Info.Status, 200);
	EXPECT_NE(Info.Body.find("/remote/object/call"), std::string::npos) << Info.Body;
}

TEST_F(FRemoteControlTest, StoppingAnswersACallStillWaitingForTheGameThread)
{
	// Reset so that the final check can tell whether the queued call ever ran.
	URemoteFixtureLibrary::LastCallThreadId = 0;
	StartServer();
	const int Port = (int)WebRemoteControl().GetHttpServerPort();
	// The client runs on its own thread because its reply only comes once the server stops. A
	// request that gets no reply yields 0 instead of a status.
	std::future<int> Waiting = std::async(std::launch::async, [Port]() {
		httplib::Client Client("127.0.0.1", Port);
		httplib::Result Result = Client.Put("/remote/object/call", CallBody(LibraryPath, "Add", "{\"A\":1}"), "application/json");
		return Result ? Result->status : 0;
	});
	// The call is queued for a game thread that never pumps; stopping must not wait for it.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	// Spins for at most 10 seconds until the call sits in the game-thread queue, so that the stop
	// happens while the call is pending.
	while (FTaskGraphInterface::Get().GetNumQueuedGameThreadTasks() == 0 && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::yield();
	}
	ASSERT_GT(FTaskGraphInterface::Get().GetNumQueuedGameThreadTasks(), 0);
	const auto Start = std::chrono::steady_clock::now();
	// Stopping must answer the pending request itself rather than wait for the game thread, which
	// nothing pumps here; the 5-second bound catches a stop that blocks.
	WebRemoteControl().StopHttpServer();
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
	ASSERT_EQ(Waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
	// 503 shows that the waiting request was answered as unavailable rather than dropped, which
	// would have given 0.
	EXPECT_EQ(Waiting.get(), 503);
	EXPECT_FALSE(WebRemoteControl().IsHttpServerRunning());

	// The queued call finds the server gone and does nothing.
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_EQ(URemoteFixtureLibrary::LastCallThreadId, 0u);
}

TEST_F(FRemoteControlTest, ConsoleCommandsStartAndStopTheServer)
{
	LoadModules();
	EXPECT_FALSE(WebRemoteControl().IsHttpServerRunning()) << "a game does not serve unless asked";
	uint32 StartedPort = 0;
	// The started delegate reports the bound port, which must match GetHttpServerPort.
	WebRemoteControl().OnHttpServerStarted().AddLambda([&StartedPort](uint32 Port) { StartedPort = Port; });
	// The command is processed as user console input, with its output going to the global log.
	IConsoleManager::Get().ProcessUserConsoleInput(TEXT("WebControl.StartServer"), *GLog, nullptr);
	ASSERT_TRUE(WebRemoteControl().IsHttpServerRunning());
	EXPECT_EQ(StartedPort, WebRemoteControl().GetHttpServerPort());
	EXPECT_EQ(Call(CallBody(LibraryPath, "Add", "{\"A\":3}")).Status, 200);
	IConsoleManager::Get().ProcessUserConsoleInput(TEXT("WebControl.StopServer"), *GLog, nullptr);
	EXPECT_FALSE(WebRemoteControl().IsHttpServerRunning());
}

// One start rule: the command line, whether the engine runs as editor, the autostart setting, and
// whether the server must be running once the modules load.
struct FStartCase
{
	const char* Name;
	const TCHAR* CommandLine;
	bool bEditor;
	bool bAutoStart;
	bool bRuns;
};

// Lets gtest show a case by its name in test output.
void PrintTo(const FStartCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class FRemoteControlStartTest : public FRemoteControlTest, public ::testing::WithParamInterface<FStartCase>
{
};

TEST_P(FRemoteControlStartTest, TheServerStartsWithTheEngineAsTheSettingsAndCommandLineSay)
{
	const FStartCase& Case = GetParam();
	// All three inputs are set before LoadModules, because the server's running state is checked
	// right after the modules load.
	FCommandLine::Set(Case.CommandLine);
	GIsEditor = Case.bEditor;
	GetMutableDefault<URemoteControlSettings>()->bAutoStartWebServer = Case.bAutoStart;
	LoadModules();
	EXPECT_EQ(WebRemoteControl().IsHttpServerRunning(), Case.bRuns);
}

// The editor serves when autostart is on; a game serves only with -RCWebControlEnable, even with
// autostart on; -RCWebControlDisable wins over enable. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(StartRules, FRemoteControlStartTest,
	::testing::Values(
		FStartCase {"Editor", TEXT("Stage.uproject"), true, true, true},
		FStartCase {"EditorWithoutAutoStart", TEXT("Stage.uproject"), true, false, false},
		FStartCase {"Game", TEXT("Stage.uproject -game"), false, true, false},
		FStartCase {"GameAskingForIt", TEXT("Stage.uproject -game -RCWebControlEnable"), false, true, true},
		FStartCase {"DisableWins", TEXT("Stage.uproject -RCWebControlEnable -RCWebControlDisable"), true, true, false}),
	[](const ::testing::TestParamInfo<FStartCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FRemoteControlTest, WithMultihomeTheServerListensOnThatAddressOnly)
{
	// With -multihome the server must bind only to the given loopback address.
	FCommandLine::Set(TEXT("Stage.uproject -game -multihome=127.0.0.3"));
	StartServer();
	EXPECT_EQ(Send("PUT", "/remote/object/call", CallBody(LibraryPath, "Add", "{\"B\":5}"), "application/json", "127.0.0.3").Status, 200);
	httplib::Client Elsewhere("127.0.0.1", (int)WebRemoteControl().GetHttpServerPort());
	// httplib::Result converts to false when no reply came, here because nothing listens on that
	// port at 127.0.0.1.
	EXPECT_FALSE(Elsewhere.Get("/remote/info")) << "nothing listens on 127.0.0.1";
}

TEST_F(FRemoteControlTest, PropertiesTheDetailsPanelShowsAreReadButNeverASecretOrAWrite)
{
	StartServer();
	URemoteFixtureTarget* Target = NewObject<URemoteFixtureTarget>(GetTransientPackage(), TEXT("PropertyTarget"));
	Target->AddToRoot();
	const std::string TargetPath = TCHAR_TO_UTF8(*Target->GetPathName());
	// Access sends to the property route for Target, and Fields is appended inside the JSON object
	// after objectPath, so each Fields string starts with a comma.
	auto Access = [&](const std::string& Fields) { return Send("PUT", "/remote/object/property", "{\"objectPath\":\"" + TargetPath + "\"" + Fields + "}"); };

	// The property name matches regardless of case: label reads Label, and the reply is a
	// one-field object holding its current value.
	const FReply One = Access(",\"propertyName\":\"label\",\"access\":\"READ_ACCESS\"");
	EXPECT_EQ(One.Status, 200) << One.Body;
	ASSERT_TRUE(One.Json.IsValid()) << One.Body;
	EXPECT_EQ(Condensed(MakeShared<FJsonValueObject>(One.Json)), TEXT("{\"Label\":\"ready\"}"));
	// Without propertyName the whole object is read, limited to properties the details panel shows
	// and leaving out the secret one.
	const FReply Whole = Access(",\"access\":\"READ_ACCESS\"");
	EXPECT_EQ(Whole.Status, 200) << Whole.Body;
	EXPECT_NE(Whole.Body.find("\"Label\""), std::string::npos) << Whole.Body;
	EXPECT_EQ(Whole.Body.find("hunter2"), std::string::npos) << "the whole object leaves the secret out: " << Whole.Body;
	EXPECT_EQ(Whole.Body.find("\"Value\""), std::string::npos) << "a property the panel does not show stays closed: " << Whole.Body;

	// Only Body, Status and MessagePart apply here. A refused property gets 403, an absent one
	// 404, and any write 400.
	const FErrorCase Refused[] = {
		{"a secret", "", "", ",\"propertyName\":\"Secret\",\"access\":\"READ_ACCESS\"", "", 403, "not open to remote reading"},
		{"a property the panel does not show", "", "", ",\"propertyName\":\"Value\",\"access\":\"READ_ACCESS\"", "", 403, "not open"},
		{"no such property", "", "", ",\"propertyName\":\"Nothing\",\"access\":\"READ_ACCESS\"", "", 404, "does not exist"},
		{"a write", "", "", ",\"propertyName\":\"Label\",\"access\":\"WRITE_ACCESS\",\"propertyValue\":{\"Label\":\"x\"}", "", 400, "does not write"},
		{"no access named", "", "", ",\"propertyName\":\"Label\"", "", 400, "access"},
	};
	for (const FErrorCase& Case : Refused)
	{
		const FReply Reply = Access(Case.Body);
		EXPECT_EQ(Reply.Status, Case.Status) << Case.Name << ": " << Reply.Body;
		EXPECT_NE(Reply.Body.find(Case.MessagePart), std::string::npos) << Case.Name << ": " << Reply.Body;
		// No refusal may echo the secret value.
		EXPECT_EQ(Reply.Body.find("hunter2"), std::string::npos) << Case.Name;
	}
	// The refused write left Label unchanged.
	EXPECT_EQ(Target->Label, TEXT("ready"));
	// An unknown object on the property route gets 404, as on the call route.
	const FReply NoObject = Send("PUT", "/remote/object/property", "{\"objectPath\":\"/Engine/Transient.Nobody\",\"access\":\"READ_ACCESS\"}");
	EXPECT_EQ(NoObject.Status, 404) << NoObject.Body;
	Target->RemoveFromRoot();
}
