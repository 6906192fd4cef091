// The render manager's REST interface of the service of our own, as the editor's client calls it.
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "NorvoRenderManagerService/RequestParsing.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>

using norvo::sim::JobRecord;
using norvo::sim::RecordingRecord;
using norvo::sim::RenderManagerService;
using norvo::sim::ServiceOptions;

namespace
{
ServiceOptions WithProjects()
{
	ServiceOptions Options;
	Options.projects = {"Other", "Stage", "Two Words"};
	return Options;
}

class RenderManagerRest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Service.addServiceToken("studio");
		Service.addUser("alice", "secret");
		ASSERT_TRUE(Service.start());
		Client = std::make_unique<httplib::Client>("127.0.0.1", Service.port());
		Client->set_read_timeout(10, 0);
		const httplib::Result Converted = Client->Post("/auth/v1/convert", httplib::Headers{{"Authorization", "Bearer studio"}}, "", "application/json");
		ASSERT_TRUE(Converted && Converted->status == 200);
		Token = nlohmann::json::parse(Converted->body)["access_token"].get<std::string>();
	}

	httplib::Headers Bearer(const std::string& Value) const
	{
		return httplib::Headers{{"Authorization", "Bearer " + Value}};
	}

	/** Status and body of a call; -1 when there was no answer. */
	std::pair<int, std::string> Call(const std::string& Verb, const std::string& Path, const std::string& Body = std::string(), const std::string& With = "converted")
	{
		const httplib::Headers Headers = With == "converted" ? Bearer(Token) : With.empty() ? httplib::Headers() : Bearer(With);
		const std::string Full = "/api/public/v1" + Path;
		httplib::Result Result = Verb == "GET" ? Client->Get(Full.c_str(), Headers)
			: Verb == "POST" ? Client->Post(Full.c_str(), Headers, Body, "application/json")
			: Client->Patch(Full.c_str(), Headers, Body, "application/json");
		return Result ? std::make_pair(Result->status, Result->body) : std::make_pair(-1, std::string());
	}

	RenderManagerService Service{WithProjects()};
	std::unique_ptr<httplib::Client> Client;
	std::string Token;
};
}

TEST_F(RenderManagerRest, OnlyAConvertedTokenReachesTheRestInterface)
{
	const httplib::Result Login = Client->Post("/auth/v1/token", R"({"username":"alice","password":"secret"})", "application/json");
	ASSERT_TRUE(Login);
	const std::string LoginToken = nlohmann::json::parse(Login->body)["access_token"].get<std::string>();

	const std::vector<std::pair<std::string, std::string>> Endpoints = {
		{"GET", "/project_api/Stage/"}, {"POST", "/recordings/"}, {"PATCH", "/recordings/1/stop/"}, {"GET", "/jobs.json"}};
	for (const auto& Endpoint : Endpoints)
	{
		for (const std::string& Who : {std::string(), std::string("studio"), LoginToken, std::string("forged")})
		{
			const auto Answer = Call(Endpoint.first, Endpoint.second, R"({"name":"","plugin_version":""})", Who);
			EXPECT_EQ(Answer.first, 401) << Endpoint.second << " with '" << Who << "'";
			EXPECT_NE(Answer.second.find("detail"), std::string::npos);
		}
	}
	EXPECT_TRUE(Service.recordings().empty());
}

TEST_F(RenderManagerRest, ProjectsAreFoundByName)
{
	const auto Stage = Call("GET", "/project_api/Stage/");
	ASSERT_EQ(Stage.first, 200);
	EXPECT_EQ(nlohmann::json::parse(Stage.second), (nlohmann::json{{"id", 2}, {"name", "Stage"}}));
	EXPECT_EQ(nlohmann::json::parse(Call("GET", "/project_api/Two%20Words/").second)["id"], 3);
	EXPECT_EQ(Call("GET", "/project_api/stage/").first, 404);
	EXPECT_EQ(Call("GET", "/project_api/Nowhere/").first, 404);
	EXPECT_EQ(Call("GET", "/project_api/%FF%FE/").first, 404);
	EXPECT_EQ(Service.addProject("Stage"), 2);
	EXPECT_EQ(Service.addProject("Late"), 4);
	EXPECT_EQ(Service.requestCount("project"), 5);
}

TEST_F(RenderManagerRest, RecordingsOpenAndStopOnce)
{
	const auto First = Call("POST", "/recordings/");
	ASSERT_EQ(First.first, 201);
	EXPECT_EQ(nlohmann::json::parse(First.second)["id"], 1);
	EXPECT_EQ(nlohmann::json::parse(Call("POST", "/recordings/").second)["id"], 2);

	const std::string Stop = R"({"name":"Scene_1_0001","plugin_version":"2.4.0"})";
	const auto Stopped = Call("PATCH", "/recordings/1/stop/", Stop);
	ASSERT_EQ(Stopped.first, 200);
	EXPECT_EQ(nlohmann::json::parse(Stopped.second)["status"], "stopped");
	EXPECT_EQ(Call("PATCH", "/recordings/1/stop/", R"({"name":"again","plugin_version":"x"})").first, 409);
	EXPECT_EQ(Call("PATCH", "/recordings/3/stop/", Stop).first, 404);
	EXPECT_EQ(Call("PATCH", "/recordings/999999999/stop/", Stop).first, 404);
	EXPECT_EQ(Call("PATCH", "/recordings/9999999999/stop/", Stop).first, 404);
	EXPECT_EQ(Call("PATCH", "/recordings/2/stop/", R"({"name":"Scene"})").first, 400);
	EXPECT_EQ(Call("PATCH", "/recordings/2/stop/", "not json").first, 400);

	const std::vector<RecordingRecord> Recordings = Service.recordings();
	ASSERT_EQ(Recordings.size(), 2u);
	EXPECT_TRUE(Recordings[0].stopped);
	EXPECT_EQ(Recordings[0].stopRequests, 2);
	EXPECT_EQ(Recordings[0].name, "Scene_1_0001");
	EXPECT_EQ(Recordings[0].pluginVersion, "2.4.0");
	EXPECT_FALSE(Recordings[1].stopped);
	EXPECT_EQ(Recordings[1].stopRequests, 0);
}

TEST_F(RenderManagerRest, TheJobListGivesEveryJobNewestFirst)
{
	EXPECT_EQ(Call("GET", "/jobs.json").second, "[]");
	JobRecord Job;
	Job.name = "Scene_1_0001";
	Job.project = "Stage";
	Job.camera = "Cam A";
	Job.recording = 1;
	EXPECT_EQ(Service.addJob(Job), 1);
	Job.camera = "Cam B";
	Job.status = "R";
	Job.progress = 40;
	Job.receiveDate = "2024-05-01T10:00:00Z";
	EXPECT_EQ(Service.addJob(Job), 2);

	const nlohmann::json List = nlohmann::json::parse(Call("GET", "/jobs.json").second);
	ASSERT_EQ(List.size(), 2u);
	EXPECT_EQ(List[0]["id"], 2);
	EXPECT_EQ(List[0]["camera"], "Cam B");
	EXPECT_EQ(List[0]["status"], "R");
	EXPECT_EQ(List[0]["recv_date"], "2024-05-01T10:00:00Z");
	EXPECT_EQ(List[1]["status"], "Q");
	// A job the service dates itself has an ISO date.
	EXPECT_EQ(List[1]["recv_date"].get<std::string>().size(), 20u);
	for (const char* Key : {"id", "name", "project", "camera", "progress", "frames", "time_elapsed", "time_remaining", "recv_date", "status", "user",
			 "preview", "renderer_ip", "renderer_name", "recording"})
	{
		EXPECT_TRUE(List[1].contains(Key)) << Key;
	}
}

TEST_F(RenderManagerRest, FaultsApplyToTheRestEndpointsByName)
{
	std::string Endpoint;
	norvo::sim::EndpointFault Fault;
	std::string Error;
	ASSERT_TRUE(norvo::sim::parseFaultSpec("jobs:body=job_missing_field,count=1", Endpoint, Fault, Error)) << Error;
	Service.setFault(Endpoint, Fault);
	const auto Garbled = Call("GET", "/jobs.json");
	EXPECT_EQ(Garbled.first, 200);
	EXPECT_EQ(Garbled.second, Fault.body);
	EXPECT_EQ(Call("GET", "/jobs.json").second, "[]");

	// A status without a body in HTTP goes without one, so the connection stays usable.
	ASSERT_TRUE(norvo::sim::parseFaultSpec("create_recording:status=204,count=1", Endpoint, Fault, Error));
	Service.setFault(Endpoint, Fault);
	const auto Empty = Call("POST", "/recordings/");
	EXPECT_EQ(Empty.first, 204);
	EXPECT_TRUE(Empty.second.empty());
	EXPECT_EQ(Call("POST", "/recordings/").first, 201);

	ASSERT_TRUE(norvo::sim::parseFaultSpec("project:stall,count=1", Endpoint, Fault, Error));
	Service.setFault(Endpoint, Fault);
	std::thread Stalled([this] {
		httplib::Client Other("127.0.0.1", Service.port());
		Other.set_read_timeout(10, 0);
		const httplib::Result Result = Other.Get("/api/public/v1/project_api/Stage/", Bearer(Token));
		EXPECT_TRUE(Result && Result->status == 200);
	});
	ASSERT_TRUE(Service.waitForStalled(1, 10000));
	EXPECT_EQ(Call("GET", "/project_api/Stage/").first, 200);
	Service.releaseStalled();
	Stalled.join();
}

TEST(RenderManagerRestGarbage, EveryKindIsMade)
{
	for (const char* Kind : {"id_text", "id_fraction", "id_negative", "id_too_large", "empty_object", "empty_array", "jobs_object", "job_not_object",
			 "job_missing_field", "huge_array", "deep_array"})
	{
		std::string Body;
		ASSERT_TRUE(norvo::sim::makeGarbageBody(Kind, Body)) << Kind;
		EXPECT_FALSE(Body.empty()) << Kind;
	}
	std::string Huge;
	norvo::sim::makeGarbageBody("huge_array", Huge);
	EXPECT_GT(Huge.size(), 16u * 1024 * 1024);
	EXPECT_EQ(Huge.front(), '[');
	EXPECT_EQ(Huge.back(), ']');
}
