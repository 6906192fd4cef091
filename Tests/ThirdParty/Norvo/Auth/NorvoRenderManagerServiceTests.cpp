/*
 * These tests check the service's text parsers as plain functions: fault texts, account files,
 * command lines, request bodies and bearer headers. A bad input must fail with an error message
 * and leave its output empty. They then check the running service. It refuses non-loopback
 * addresses and ports already in use, and over HTTP it scripts faults and counts requests through
 * control endpoints and handles token refresh and conversion. Last, the built program is run as a
 * child process: it must print its port, serve a login, log the request without the password and
 * exit with 0 on SIGTERM.
 */
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "NorvoRenderManagerService/RequestParsing.h"

#include "TestChildProcess.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

using norvo::sim::EndpointFault;
using norvo::sim::RenderManagerService;
using norvo::sim::ServiceAccounts;
using norvo::sim::ServiceOptions;

namespace
{
// One parse case. For a valid text it holds the expected endpoint, status (0 when none is set),
// body replacement, stall flag and count (-1 when no count is given). Invalid cases fill only the
// text and false.
struct FFaultCase
{
	const char* FaultText;
	bool bValid;
	const char* Endpoint;
	int Status;
	bool bReplaceBody;
	bool bStall;
	int Count;
};

// gtest names a failing parameter by this output, so it shows just the fault text.
void PrintTo(const FFaultCase& Case, std::ostream* Out)
{
	*Out << '"' << Case.FaultText << '"';
}

class FaultText : public ::testing::TestWithParam<FFaultCase>
{
};

// Parsing without exceptions turns bad JSON into a discarded value. A bad body, a missing field or
// a non-string field all give "".
std::string Field(const std::string& Body, const char* Name)
{
	const nlohmann::json Parsed = nlohmann::json::parse(Body, nullptr, false);
	return Parsed.is_object() && Parsed.contains(Name) && Parsed[Name].is_string() ? Parsed[Name].get<std::string>() : std::string();
}

// Any --accounts path then fails to read, so the command-line tests never touch the disk.
bool ReadNoFile(const std::string&, std::string&)
{
	return false;
}
}

TEST_P(FaultText, ParsesOrSaysWhatIsWrong)
{
	const FFaultCase& Case = GetParam();
	std::string Endpoint;
	EndpointFault Fault;
	std::string Error;
	// When the result differs from the expected one, the parser's error text is printed.
	ASSERT_EQ(norvo::sim::parseFaultText(Case.FaultText, Endpoint, Fault, Error), Case.bValid) << Error;
	if (!Case.bValid)
	{
		EXPECT_FALSE(Error.empty());
		return;
	}
	EXPECT_EQ(Endpoint, Case.Endpoint);
	EXPECT_EQ(Fault.status, Case.Status);
	EXPECT_EQ(Fault.replaceBody, Case.bReplaceBody);
	EXPECT_EQ(Fault.stall, Case.bStall);
	EXPECT_EQ(Fault.count, Case.Count);
}

// Leading and trailing spaces are trimmed, and "none" gives a fault that does nothing, with count
// 0. The rejected texts are: no colon, an empty endpoint, a slash in the name, status 99 or 600 or
// empty, an unknown body kind, count with no action, count=0 with stall, a trailing comma, and
// stall given a value.
INSTANTIATE_TEST_SUITE_P(Cases, FaultText,
	::testing::Values(
		FFaultCase{"login:status=503", true, "login", 503, false, false, -1},
		FFaultCase{"convert:body=deep,count=2", true, "convert", 0, true, false, 2},
		FFaultCase{"verify:stall,status=500,count=1", true, "verify", 500, false, true, 1},
		FFaultCase{" convert_lens:body=empty_strings ", true, "convert_lens", 0, true, false, -1},
		FFaultCase{"login:none", true, "login", 0, false, false, 0},
		FFaultCase{"create_recording:body=id_too_large,count=1", true, "create_recording", 0, true, false, 1},
		FFaultCase{"jobs:body=job_missing_field", true, "jobs", 0, true, false, -1},
		FFaultCase{"login", false},
		FFaultCase{":status=500", false},
		FFaultCase{"lo/gin:status=500", false},
		FFaultCase{"login:status=99", false},
		FFaultCase{"login:status=600", false},
		FFaultCase{"login:status=", false},
		FFaultCase{"login:body=nonsense", false},
		FFaultCase{"login:count=3", false},
		FFaultCase{"login:count=0,stall", false},
		FFaultCase{"login:stall,", false},
		FFaultCase{"login:stall=1", false}));

TEST(ServiceParsing, AccountsFileTakesUsersAndServiceTokens)
{
	ServiceAccounts Accounts;
	std::string Error;
	// A user line keeps the rest of the line as the password, spaces included, without the CR. "#"
	// lines and blank lines are skipped.
	ASSERT_TRUE(norvo::sim::parseAccounts("# studio\nuser alice pass word with spaces\r\n\nservice-token abc123\nuser bob b\n", Accounts, Error)) << Error;
	EXPECT_EQ(Accounts.users.at("alice"), "pass word with spaces");
	EXPECT_EQ(Accounts.users.at("bob"), "b");
	EXPECT_EQ(Accounts.serviceTokens.count("abc123"), 1u);

	// Each bad text fails, names a line in the error and adds nothing. In "user
	// alice\nservice-token", the good first line is dropped as well.
	for (const char* Bad : {"user alice", "user  x", "service-token a b", "token abc", "user alice\nservice-token"})
	{
		ServiceAccounts Unchanged;
		EXPECT_FALSE(norvo::sim::parseAccounts(Bad, Unchanged, Error)) << Bad;
		EXPECT_NE(Error.find("line"), std::string::npos);
		EXPECT_TRUE(Unchanged.users.empty() && Unchanged.serviceTokens.empty());
	}
}

TEST(ServiceParsing, CommandLineGivesAddressPortAccountsAndFaults)
{
	// The user is split at the first colon, so "alice:pa:ss" gives the password "pa:ss". --project
	// may repeat and keeps its order.
	const char* Arguments[] = {"service", "127.0.0.2", "0", "--user", "alice:pa:ss", "--service-token", "tok", "--fault", "login:status=500",
		"--token-lifetime", "60", "--no-control", "--quiet", "--project", "Stage", "--project", "Other Stage"};
	ServiceOptions Options;
	Options.logRequests = true;
	std::string Error;
	// The 17 passed is the number of arguments above.
	ASSERT_TRUE(norvo::sim::parseCommandLine(17, Arguments, Options, Error, &ReadNoFile)) << Error;
	EXPECT_EQ(Options.projects, (std::vector<std::string>{"Stage", "Other Stage"}));
	EXPECT_EQ(Options.address, "127.0.0.2");
	EXPECT_EQ(Options.port, 0);
	EXPECT_EQ(Options.accounts.users.at("alice"), "pa:ss");
	EXPECT_EQ(Options.accounts.serviceTokens.count("tok"), 1u);
	ASSERT_EQ(Options.faults.size(), 1u);
	EXPECT_EQ(Options.faults[0].first, "login");
	EXPECT_EQ(Options.tokenLifetimeSeconds, 60);
	EXPECT_FALSE(Options.control);
	// --quiet clears the logRequests that was set to true beforehand.
	EXPECT_FALSE(Options.logRequests);

	// The refused lines are: no address and port, a port out of range, negative or with trailing
	// text, a user without a colon or value, an unreadable accounts file, a bad fault, a lifetime
	// of 0, an empty or missing project, and an unknown option.
	const std::vector<std::vector<const char*>> Bad = {
		{"service"},
		{"service", "127.0.0.1", "65536"},
		{"service", "127.0.0.1", "-1"},
		{"service", "127.0.0.1", "80x"},
		{"service", "127.0.0.1", "0", "--user", "nocolon"},
		{"service", "127.0.0.1", "0", "--user"},
		{"service", "127.0.0.1", "0", "--accounts", "/missing"},
		{"service", "127.0.0.1", "0", "--fault", "login:bad"},
		{"service", "127.0.0.1", "0", "--token-lifetime", "0"},
		{"service", "127.0.0.1", "0", "--project", ""},
		{"service", "127.0.0.1", "0", "--project"},
		{"service", "127.0.0.1", "0", "--verbose"},
	};
	for (const std::vector<const char*>& Line : Bad)
	{
		ServiceOptions Untouched;
		EXPECT_FALSE(norvo::sim::parseCommandLine((int)Line.size(), Line.data(), Untouched, Error, &ReadNoFile)) << Line.back();
		EXPECT_FALSE(Error.empty());
		EXPECT_TRUE(Untouched.accounts.users.empty());
	}
}

TEST(ServiceParsing, RequestBodiesAndBearerHeaders)
{
	norvo::sim::LoginRequest Login;
	EXPECT_TRUE(norvo::sim::parseLoginBody(R"({"username":"a","password":""})", Login));
	EXPECT_EQ(Login.username, "a");
	for (const char* Bad : {"", "[]", R"({"username":"a"})", R"({"username":1,"password":"p"})", "{\"username\":\"a\",\"password\":\"p\"", "nul\0l"})
	{
		EXPECT_FALSE(norvo::sim::parseLoginBody(Bad, Login)) << Bad;
	}
	norvo::sim::StopRecordingRequest Stop;
	EXPECT_TRUE(norvo::sim::parseStopRecordingBody("{\r\n\t\"name\": \"Scene_1_0001\",\r\n\t\"plugin_version\": \"2.4\"\r\n}", Stop));
	EXPECT_EQ(Stop.name, "Scene_1_0001");
	EXPECT_EQ(Stop.pluginVersion, "2.4");
	for (const char* Bad : {"", "{}", R"({"name":"a"})", R"({"name":"a","plugin_version":2})", "[]"})
	{
		EXPECT_FALSE(norvo::sim::parseStopRecordingBody(Bad, Stop)) << Bad;
	}
	std::string Token;
	EXPECT_TRUE(norvo::sim::parseRefreshBody(R"({"refresh_token":"r"})", Token));
	EXPECT_FALSE(norvo::sim::parseRefreshBody(R"({"refresh_token":null})", Token));

	EXPECT_TRUE(norvo::sim::parseBearer("bEaReR abc ", Token));
	EXPECT_EQ(Token, "abc");
	for (const char* Bad : {"", "Bearer", "Bearer ", "Bearer   ", "Basic abc", "Bearerabc"})
	{
		EXPECT_FALSE(norvo::sim::parseBearer(Bad, Token)) << Bad;
	}
}

TEST(RenderManagerServiceLifetime, ListensOnlyOnLoopbackAddresses)
{
	// Wildcard and LAN addresses, the name "localhost" and an empty address are all refused, with
	// "loopback" in the error.
	for (const char* Address : {"0.0.0.0", "192.168.1.10", "::", "localhost", ""})
	{
		ServiceOptions Options;
		Options.address = Address;
		RenderManagerService Service(Options);
		std::string Error;
		EXPECT_FALSE(Service.start(&Error)) << Address;
		EXPECT_NE(Error.find("loopback"), std::string::npos);
	}

	RenderManagerService First;
	ASSERT_TRUE(First.start());
	ServiceOptions Same;
	// A second service on a port the first one holds must fail to start with "cannot listen".
	Same.port = First.port();
	RenderManagerService Second(Same);
	std::string Error;
	EXPECT_FALSE(Second.start(&Error));
	EXPECT_NE(Error.find("cannot listen"), std::string::npos);
}

// Unlike the REST fixture, this one converts no token in SetUp. Each test logs in or posts itself.
class RenderManagerServiceHttp : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Service.addUser("alice", "secret");
		Service.addServiceToken("studio");
		ASSERT_TRUE(Service.start());
		Client = std::make_unique<httplib::Client>("127.0.0.1", Service.port());
		Client->set_read_timeout(60, 0);
	}

	// Posts alice's credentials and gives the status, or -1 with no answer. Body is filled only
	// when an answer came.
	int Login(std::string* Body = nullptr)
	{
		const httplib::Result Result = Client->Post("/auth/v1/token", R"({"username":"alice","password":"secret"})", "application/json");
		if (Body && Result)
		{
			*Body = Result->body;
		}
		return Result ? Result->status : -1;
	}

	// An empty Bearer sends no Authorization header.
	int Post(const std::string& Path, const std::string& Body, const std::string& Bearer = std::string())
	{
		httplib::Headers Headers;
		if (!Bearer.empty())
		{
			Headers.emplace("Authorization", "Bearer " + Bearer);
		}
		const httplib::Result Result = Client->Post(Path.c_str(), Headers, Body, "application/json");
		return Result ? Result->status : -1;
	}

	RenderManagerService Service;
	std::unique_ptr<httplib::Client> Client;
};

TEST_F(RenderManagerServiceHttp, ControlEndpointsScriptFaultsAndCountRequests)
{
	// Fault text is posted as the plain body. 204 means it was set, and text that does not parse
	// gives 400.
	EXPECT_EQ(Post("/control/faults", "login:status=500,count=1"), 204);
	EXPECT_EQ(Login(), 500);
	EXPECT_EQ(Login(), 200);
	EXPECT_EQ(Post("/control/faults", "login:wrong"), 400);

	// Without a count the fault stays until the DELETE clears all faults.
	EXPECT_EQ(Post("/control/faults", "login:status=503"), 204);
	EXPECT_EQ(Login(), 503);
	EXPECT_EQ(Client->Delete("/control/faults")->status, 204);
	EXPECT_EQ(Login(), 200);

	const httplib::Result Count = Client->Get("/control/requests/login");
	ASSERT_TRUE(Count);
	// All four logins above are counted, including the faulted 500 and 503.
	EXPECT_EQ(nlohmann::json::parse(Count->body)["count"], 4);

	// A stalled request is answered once released.
	EXPECT_EQ(Post("/control/faults", "login:stall,count=1"), 204);
	// The held login uses the fixture client on its own thread, so the release goes through a
	// second client.
	std::thread Stalled([this] { EXPECT_EQ(Login(), 200); });
	ASSERT_TRUE(Service.waitForStalled(1, 60000));
	httplib::Client Other("127.0.0.1", Service.port());
	EXPECT_EQ(Other.Post("/control/release", "", "text/plain")->status, 204);
	Stalled.join();
	// After release nothing is held any more.
	EXPECT_EQ(Service.stalledCount(), 0);
}

TEST_F(RenderManagerServiceHttp, RefreshTokensAreUsedUpAndConversionsTakeOnlyTheirTokens)
{
	std::string Body;
	ASSERT_EQ(Login(&Body), 200);
	const std::string Refresh = Field(Body, "refresh_token");
	const std::string Access = Field(Body, "access_token");
	// A refresh token works once. Its second use gives 401, and a body that is not JSON gives 400.
	EXPECT_EQ(Post("/auth/v1/token/refresh", nlohmann::json{{"refresh_token", Refresh}}.dump()), 200);
	EXPECT_EQ(Post("/auth/v1/token/refresh", nlohmann::json{{"refresh_token", Refresh}}.dump()), 401);
	EXPECT_EQ(Post("/auth/v1/token/refresh", "not json"), 400);

	const httplib::Result Converted = Client->Post("/auth/v1/convert", httplib::Headers{{"Authorization", "Bearer studio"}}, "", "application/json");
	ASSERT_TRUE(Converted);
	const std::string RenderManager = Field(Converted->body, "access_token");
	// The service token converts to a token of the "render_manager" family.
	EXPECT_EQ(Service.accessTokenFamily(RenderManager), "render_manager");
	// A render-manager token converts for the lens service, not again for the render manager.
	EXPECT_EQ(Post("/auth/v1/convert", "", RenderManager), 401);
	EXPECT_EQ(Post("/auth/v1/convert/lens", "", RenderManager), 200);
	// A login access token converts. A forged token or no token is refused.
	EXPECT_EQ(Post("/auth/v1/convert", "", Access), 200);
	EXPECT_EQ(Post("/auth/v1/convert", "", "forged"), 401);
	EXPECT_EQ(Post("/auth/v1/convert", ""), 401);
	// Passwords are case-sensitive, and a 128 KiB login body is refused with 413.
	EXPECT_EQ(Post("/auth/v1/token", R"({"username":"alice","password":"Secret"})"), 401);
	EXPECT_EQ(Post("/auth/v1/token", std::string(128 * 1024, ' ')), 413);
}

// The program as the README starts it: it prints where it listens, serves, and ends cleanly on SIGTERM.
TEST(RenderManagerServiceProgram, PrintsItsAddressServesAndStopsOnSigterm)
{
	FTestTempDirectory Temp;
	const std::string OutputFile = Temp / "output.txt";
	// Port 0 lets the program pick its port, and its output goes to the file so the test can read
	// it.
	FTestChildProcess Service({NORVO_RENDER_MANAGER_SERVICE_PROGRAM, "127.0.0.1", "0", "--user", "alice:secret"}, OutputFile);
	ASSERT_TRUE(Service.IsStarted());

	// Rereads the whole output every 20 ms until Wanted appears or 10 seconds pass. It reports
	// whether the text was found.
	auto ReadUntil = [&](const std::string& Wanted, std::string& Text) {
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		for (;;)
		{
			std::ifstream Stream(OutputFile);
			Text.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
			if (Text.find(Wanted) != std::string::npos || std::chrono::steady_clock::now() > Deadline)
			{
				return Text.find(Wanted) != std::string::npos;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	};

	std::string Text;
	EXPECT_TRUE(ReadUntil("\n", Text)) << Text;
	const std::string Prefix = "Render manager service listening on http://127.0.0.1:";
	ASSERT_EQ(Text.rfind(Prefix, 0), 0u) << Text;
	// std::stoi stops at the first non-digit, so the newline after the port is ignored.
	const int Port = std::stoi(Text.substr(Prefix.size()));
	{
		httplib::Client Client("127.0.0.1", Port);
		const httplib::Result Result = Client.Post("/auth/v1/token", R"({"username":"alice","password":"secret"})", "application/json");
		ASSERT_TRUE(Result);
		EXPECT_EQ(Result->status, 200);
	}

	Service.Signal(SIGTERM);
	EXPECT_EQ(Service.WaitForExit(10.0), 0);
	EXPECT_TRUE(ReadUntil("Render manager service stopped", Text)) << Text;
	EXPECT_NE(Text.find("POST /auth/v1/token -> 200"), std::string::npos) << Text;
	// The request log names the route and status, and the password given on the command line never
	// appears in the output.
	EXPECT_EQ(Text.find("secret"), std::string::npos) << Text;
}
