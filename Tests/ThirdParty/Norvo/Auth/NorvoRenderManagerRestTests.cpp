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
// Projects are given in this order, and ProjectsAreFoundByName shows each one's id is its position
// counted from 1: "Other" is 1, "Stage" is 2 and "Two Words" is 3. JobBody depends on this,
// because it sends project 2 and expects "Stage" back.
ServiceOptions WithProjects()
{
	ServiceOptions Options;
	Options.projects = {"Other", "Stage", "Two Words"};
	return Options;
}

// Each test gets a fresh service on its own port with one service token and one user. SetUp then
// trades the service token at the convert endpoint for the converted access token that Call sends
// by default, so every REST test depends on that conversion succeeding.
class RenderManagerRest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Service.addServiceToken("studio");
		Service.addUser("alice", "secret");
		ASSERT_TRUE(Service.start());
		Client = std::make_unique<httplib::Client>("127.0.0.1", Service.port());
		// The long read timeout lets a request held by a stall fault wait until it is released,
		// instead of the client giving up first.
		Client->set_read_timeout(60, 0);
		// The raw service token "studio" is sent as the bearer. If there is no answer or the
		// status is not 200, SetUp stops the test before Token is read.
		const httplib::Result Converted = Client->Post("/auth/v1/convert", httplib::Headers{{"Authorization", "Bearer studio"}}, "", "application/json");
		ASSERT_TRUE(Converted && Converted->status == 200);
		Token = nlohmann::json::parse(Converted->body)["access_token"].get<std::string>();
	}

	// Builds the bearer Authorization header for any raw token text, empty text included.
	httplib::Headers Bearer(const std::string& Value) const
	{
		return httplib::Headers{{"Authorization", "Bearer " + Value}};
	}

	/** Status and body of a call; -1 when there was no answer. */
	std::pair<int, std::string> Call(const std::string& Verb, const std::string& Path, const std::string& Body = std::string(), const std::string& With = "converted")
	{
		// With picks the credential. The default "converted" sends the fixture's Token, an empty
		// string sends no Authorization header at all, and any other text is sent as-is as the
		// bearer, e.g. "forged".
		const httplib::Headers Headers = With == "converted" ? Bearer(Token) : With.empty() ? httplib::Headers() : Bearer(With);
		// Paths are given relative to the public API prefix, so "/jobs.json" is requested as
		// "/api/public/v1/jobs.json".
		const std::string Full = "/api/public/v1" + Path;
		// Any verb other than GET and POST is sent as PATCH. A GET drops Body, and POST and PATCH
		// always label it as JSON.
		httplib::Result Result = Verb == "GET" ? Client->Get(Full.c_str(), Headers)
			: Verb == "POST" ? Client->Post(Full.c_str(), Headers, Body, "application/json")
			: Client->Patch(Full.c_str(), Headers, Body, "application/json");
		// A failed connection or a timeout becomes (-1, ""), so a status assertion fails with a
		// readable value instead of dereferencing an empty Result.
		return Result ? std::make_pair(Result->status, Result->body) : std::make_pair(-1, std::string());
	}

	RenderManagerService Service{WithProjects()};
	std::unique_ptr<httplib::Client> Client;
	std::string Token;
};
}

// Every REST endpoint must answer 401 with a "detail" field to four credentials: no header, the
// raw service token, a real but unconverted login token, and a forged one. Only the converted
// token family is accepted.
TEST_F(RenderManagerRest, OnlyAConvertedTokenReachesTheRestInterface)
{
	// The login itself must get an answer so its access token can be read. It is never converted,
	// which is what makes it a distinct refused case.
	const httplib::Result Login = Client->Post("/auth/v1/token", R"({"username":"alice","password":"secret"})", "application/json");
	ASSERT_TRUE(Login);
	const std::string LoginToken = nlohmann::json::parse(Login->body)["access_token"].get<std::string>();

	const std::vector<std::pair<std::string, std::string>> Endpoints = {
		{"GET", "/project_api/Stage/"}, {"POST", "/recordings/"}, {"PATCH", "/recordings/1/stop/"}, {"GET", "/jobs.json"},
		{"POST", "/jobs/"}, {"POST", "/jobs/1/upload_tracking/"}, {"PATCH", "/upload_preview_api/1/preview_1.png/"}};
	for (const auto& Endpoint : Endpoints)
	{
		for (const std::string& Who : {std::string(), std::string("studio"), LoginToken, std::string("forged")})
		{
			// The same small JSON body goes to every endpoint. Call discards it for the GET
			// endpoints.
			const auto Answer = Call(Endpoint.first, Endpoint.second, R"({"name":"","plugin_version":""})", Who);
			EXPECT_EQ(Answer.first, 401) << Endpoint.second << " with '" << Who << "'";
			EXPECT_NE(Answer.second.find("detail"), std::string::npos);
		}
	}
	// Even the refused POSTs to /recordings/ must leave no recording behind.
	EXPECT_TRUE(Service.recordings().empty());
}

TEST_F(RenderManagerRest, ProjectsAreFoundByName)
{
	// The lookup is by the exact name taken from the URL path. The answer holds only id and name.
	const auto Stage = Call("GET", "/project_api/Stage/");
	ASSERT_EQ(Stage.first, 200);
	EXPECT_EQ(nlohmann::json::parse(Stage.second), (nlohmann::json{{"id", 2}, {"name", "Stage"}}));
	// The percent-encoded space is decoded before matching, so "Two%20Words" finds id 3.
	EXPECT_EQ(nlohmann::json::parse(Call("GET", "/project_api/Two%20Words/").second)["id"], 3);
	// Matching is case-sensitive: "stage" is not "Stage".
	EXPECT_EQ(Call("GET", "/project_api/stage/").first, 404);
	EXPECT_EQ(Call("GET", "/project_api/Nowhere/").first, 404);
	// Encoded bytes that name no project give a plain 404, like an unknown name.
	EXPECT_EQ(Call("GET", "/project_api/%FF%FE/").first, 404);
	// addProject returns the existing id for a known name and appends a new name at the next id,
	// 4.
	EXPECT_EQ(Service.addProject("Stage"), 2);
	EXPECT_EQ(Service.addProject("Late"), 4);
	// The five GETs above are counted under "project", the refused ones included.
	EXPECT_EQ(Service.requestCount("project"), 5);
}

TEST_F(RenderManagerRest, RecordingsOpenAndStopOnce)
{
	// Recording ids count up from 1, one per POST.
	const auto First = Call("POST", "/recordings/");
	ASSERT_EQ(First.first, 201);
	EXPECT_EQ(nlohmann::json::parse(First.second)["id"], 1);
	EXPECT_EQ(nlohmann::json::parse(Call("POST", "/recordings/").second)["id"], 2);

	const std::string Stop = R"({"name":"Scene_1_0001","plugin_version":"2.4.0"})";
	const auto Stopped = Call("PATCH", "/recordings/1/stop/", Stop);
	ASSERT_EQ(Stopped.first, 200);
	EXPECT_EQ(nlohmann::json::parse(Stopped.second)["status"], "stopped");
	// A recording stops only once. The repeat is refused with 409 and keeps the name and version
	// from the first stop.
	EXPECT_EQ(Call("PATCH", "/recordings/1/stop/", R"({"name":"again","plugin_version":"x"})").first, 409);
	EXPECT_EQ(Call("PATCH", "/recordings/3/stop/", Stop).first, 404);
	// An id past any created one gives 404. So does 9999999999, which does not fit in 32 bits,
	// rather than a parse error.
	EXPECT_EQ(Call("PATCH", "/recordings/999999999/stop/", Stop).first, 404);
	EXPECT_EQ(Call("PATCH", "/recordings/9999999999/stop/", Stop).first, 404);
	// A stop body without plugin_version, or one that is not JSON, gives 400.
	EXPECT_EQ(Call("PATCH", "/recordings/2/stop/", R"({"name":"Scene"})").first, 400);
	EXPECT_EQ(Call("PATCH", "/recordings/2/stop/", "not json").first, 400);

	const std::vector<RecordingRecord> Recordings = Service.recordings();
	ASSERT_EQ(Recordings.size(), 2u);
	EXPECT_TRUE(Recordings[0].stopped);
	// stopRequests is 2 because the refused repeat counts as well as the successful stop.
	EXPECT_EQ(Recordings[0].stopRequests, 2);
	EXPECT_EQ(Recordings[0].name, "Scene_1_0001");
	EXPECT_EQ(Recordings[0].pluginVersion, "2.4.0");
	EXPECT_FALSE(Recordings[1].stopped);
	// The two bad bodies sent to recording 2 were refused before being counted, so its count stays
	// 0.
	EXPECT_EQ(Recordings[1].stopRequests, 0);
}

TEST_F(RenderManagerRest, TheJobListGivesEveryJobNewestFirst)
{
	// An empty list is serialized as "[]", not as null or an object.
	EXPECT_EQ(Call("GET", "/jobs.json").second, "[]");
	JobRecord Job;
	Job.name = "Scene_1_0001";
	Job.project = "Stage";
	Job.camera = "Cam A";
	Job.recording = 1;
	// addJob returns the new id. The same record is reused, and the second copy differs in camera,
	// status, progress and receive date.
	EXPECT_EQ(Service.addJob(Job), 1);
	Job.camera = "Cam B";
	Job.status = "R";
	Job.progress = 40;
	Job.receiveDate = "2024-05-01T10:00:00Z";
	EXPECT_EQ(Service.addJob(Job), 2);

	const nlohmann::json List = nlohmann::json::parse(Call("GET", "/jobs.json").second);
	ASSERT_EQ(List.size(), 2u);
	// Jobs are listed highest id first, so job 2 comes first.
	EXPECT_EQ(List[0]["id"], 2);
	EXPECT_EQ(List[0]["camera"], "Cam B");
	EXPECT_EQ(List[0]["status"], "R");
	EXPECT_EQ(List[0]["recv_date"], "2024-05-01T10:00:00Z");
	// A job added without a status is listed as "Q".
	EXPECT_EQ(List[1]["status"], "Q");
	// A job the service dates itself has an ISO date.
	EXPECT_EQ(List[1]["recv_date"].get<std::string>().size(), 20u);
	// Each key must appear even on the job that was left mostly at its defaults.
	for (const char* Key : {"id", "name", "project", "camera", "progress", "frames", "time_elapsed", "time_remaining", "recv_date", "status", "user",
			 "preview", "renderer_ip", "renderer_name", "recording"})
	{
		EXPECT_TRUE(List[1].contains(Key)) << Key;
	}
}

// Faults are set by endpoint name ("jobs", "create_recording", "project"), and count=1 makes a
// fault act on the next request to that endpoint only.
TEST_F(RenderManagerRest, FaultsApplyToTheRestEndpointsByName)
{
	std::string Endpoint;
	norvo::sim::EndpointFault Fault;
	std::string Error;
	ASSERT_TRUE(norvo::sim::parseFaultText("jobs:body=job_missing_field,count=1", Endpoint, Fault, Error)) << Error;
	// With body= the status stays 200 and the answer is the garbage text that parseFaultText
	// placed in Fault.body.
	Service.setFault(Endpoint, Fault);
	const auto Garbled = Call("GET", "/jobs.json");
	EXPECT_EQ(Garbled.first, 200);
	EXPECT_EQ(Garbled.second, Fault.body);
	// The single use is spent, so the real empty list comes back.
	EXPECT_EQ(Call("GET", "/jobs.json").second, "[]");

	// A status without a body in HTTP goes without one, so the connection stays usable.
	ASSERT_TRUE(norvo::sim::parseFaultText("create_recording:status=204,count=1", Endpoint, Fault, Error));
	Service.setFault(Endpoint, Fault);
	const auto Empty = Call("POST", "/recordings/");
	EXPECT_EQ(Empty.first, 204);
	EXPECT_TRUE(Empty.second.empty());
	// After the one faulted answer, recordings are created normally again.
	EXPECT_EQ(Call("POST", "/recordings/").first, 201);

	// The stall holds one request open. It runs on its own thread with its own client because the
	// call blocks until release.
	ASSERT_TRUE(norvo::sim::parseFaultText("project:stall,count=1", Endpoint, Fault, Error));
	Service.setFault(Endpoint, Fault);
	std::thread Stalled([this] {
		httplib::Client Other("127.0.0.1", Service.port());
		Other.set_read_timeout(60, 0);
		const httplib::Result Result = Other.Get("/api/public/v1/project_api/Stage/", Bearer(Token));
		EXPECT_TRUE(Result && Result->status == 200);
	});
	// This waits up to 60000 ms for one held request. The next lookup on the same endpoint then
	// answers 200 at once, because count=1 covered only the held one.
	ASSERT_TRUE(Service.waitForStalled(1, 60000));
	EXPECT_EQ(Call("GET", "/project_api/Stage/").first, 200);
	// Release must come before join, or the thread would sit until its read timeout.
	Service.releaseStalled();
	Stalled.join();
}

namespace
{
	/** A job's creation body as the editor sends it, with one field replaced or (with a null value) left out. */
	std::string JobBody(const std::string& Field = std::string(), const nlohmann::json& Value = nlohmann::json())
	{
		// The recording id 1 assumes the test created one recording first. JobBody("frames", 61)
		// sends 61 frames, and JobBody("name", null) sends no name at all.
		nlohmann::json Body = {{"project", 2}, {"camera", "Cam A"}, {"progress", 0}, {"frames", 60}, {"name", "Scene_1_0001"},
			{"time_elapsed", 0}, {"time_remaining", 0}, {"recording", 1}, {"unreal_version", "UE_4.27"}};
		if (!Field.empty())
		{
			if (Value.is_null())
			{
				Body.erase(Field);
			}
			else
			{
				Body[Field] = Value;
			}
		}
		return Body.dump();
	}

	// One file entry of an upload: a path-like name and base64 data.
	nlohmann::json File(const std::string& Name, const std::string& Data)
	{
		return nlohmann::json{{"name", Name}, {"data", Data}};
	}
}

// A job needs an existing recording and a known project id. The answer names the project ("Stage")
// although the request sent the id 2.
TEST_F(RenderManagerRest, JobsAreCreatedForAnOpenProjectAndRecordingAndListed)
{
	ASSERT_EQ(Call("POST", "/recordings/").first, 201);
	const auto Created = Call("POST", "/jobs/", JobBody());
	ASSERT_EQ(Created.first, 201) << Created.second;
	const nlohmann::json Job = nlohmann::json::parse(Created.second);
	EXPECT_EQ(Job["id"], 1);
	EXPECT_EQ(Job["camera"], "Cam A");
	EXPECT_EQ(Job["project"], "Stage");
	EXPECT_EQ(Job["frames"], 60);
	EXPECT_EQ(Job["recording"], 1);
	EXPECT_EQ(Job["unreal_version"], "UE_4.27");

	// Every field is checked: a job the render manager could not render is refused, naming what is wrong.
	const std::vector<std::pair<std::string, nlohmann::json>> Bad = {
		{"project", nlohmann::json()}, {"project", 9}, {"project", "2"}, {"recording", 7}, {"recording", 1.5},
		{"frames", 4294967296.0}, {"camera", 3}, {"name", nlohmann::json()}, {"unreal_version", nlohmann::json::array()},
		{"time_elapsed", "0"}};
	// The cases are: a missing, unknown (9) or text project; an unknown (7) or fractional
	// recording; 2^32 frames, which overflows 32 bits; wrong types; and a missing name. Each must
	// give 400 with "detail".
	for (const auto& Case : Bad)
	{
		const auto Refused = Call("POST", "/jobs/", JobBody(Case.first, Case.second));
		EXPECT_EQ(Refused.first, 400) << Case.first << " = " << Case.second.dump();
		EXPECT_NE(Refused.second.find("detail"), std::string::npos);
	}
	// A JSON array instead of an object is refused too.
	EXPECT_EQ(Call("POST", "/jobs/", "[1]").first, 400);
	// None of the refused bodies added a job, so only the first one exists.
	ASSERT_EQ(Service.jobs().size(), 1u);
	EXPECT_EQ(Service.jobs()[0].unrealVersion, "UE_4.27");
}

TEST_F(RenderManagerRest, UploadsAreKeptDecodedPerJob)
{
	ASSERT_EQ(Call("POST", "/recordings/").first, 201);
	// Uploads need a job, and jobs need a recording, so both are created first.
	ASSERT_EQ(Call("POST", "/jobs/", JobBody()).first, 201);
	nlohmann::json Upload = {{"main", File("Content/Takes/T.uasset", "aGVsbG8=")}, {"sub", nlohmann::json::array()},
		{"anim", nlohmann::json::array({File("Content/A.uasset", "")})}, {"queue", File("Saved/Q.utxt", "AAEC")},
		{"meta", File("Plugins/metadata.json", "e30=")}, {"camera_metadata", {{"Slate", "Scene"}, {"NorvoCameraSettings", {{"Lens", 35}}}}}};
	const auto Tracked = Call("POST", "/jobs/1/upload_tracking/", Upload.dump());
	ASSERT_EQ(Tracked.first, 200) << Tracked.second;
	// A valid body for a job that does not exist gives 404.
	EXPECT_EQ(Call("POST", "/jobs/2/upload_tracking/", Upload.dump()).first, 404);

	// What cannot be decoded is refused whole: a bad base64 text, a missing file, a file of the wrong shape.
	for (const char* Data : {"aGVsbG8", "aGV$bG8=", "a=Vs", "===="})
	{
		// Each broken text must fail the whole upload: padding missing, a character outside
		// base64, padding in the middle, padding alone.
		nlohmann::json Bad = Upload;
		Bad["main"]["data"] = Data;
		EXPECT_EQ(Call("POST", "/jobs/1/upload_tracking/", Bad.dump()).first, 400) << Data;
	}
	for (const char* Field : {"main", "sub", "queue", "camera_metadata"})
	{
		// Each listed field, whether missing or replaced by a string, must give 400.
		nlohmann::json Bad = Upload;
		Bad.erase(Field);
		EXPECT_EQ(Call("POST", "/jobs/1/upload_tracking/", Bad.dump()).first, 400) << Field;
		Bad[Field] = "text";
		EXPECT_EQ(Call("POST", "/jobs/1/upload_tracking/", Bad.dump()).first, 400) << Field;
	}

	const std::vector<norvo::sim::TrackingUploadRecord> Uploads = Service.trackingUploads();
	// Only the first upload was stored. Every refused one left nothing.
	ASSERT_EQ(Uploads.size(), 1u);
	EXPECT_EQ(Uploads[0].jobId, 1);
	EXPECT_EQ(Uploads[0].main.name, "Content/Takes/T.uasset");
	EXPECT_EQ(Uploads[0].main.bytes, "hello");
	// A std::string built with an explicit length, since the bytes include a zero.
	EXPECT_EQ(Uploads[0].queue.bytes, std::string("\0\1\2", 3));
	ASSERT_EQ(Uploads[0].anim.size(), 1u);
	// Empty base64 data is accepted and stored as empty bytes.
	EXPECT_EQ(Uploads[0].anim[0].bytes, "");
	EXPECT_EQ(nlohmann::json::parse(Uploads[0].cameraMetadata)["NorvoCameraSettings"]["Lens"], 35);

	// The preview is the body itself; its name must carry the job's id twice.
	const std::string Png("\x89PNG\r\n\x1a\n\0\0", 10);
	// The preview's file name must be preview_<job id>.png at the job's own id. A mismatched name
	// gives 400, a missing job 404 and an empty body 400.
	const std::string PreviewPath = "/api/public/v1/upload_preview_api/1/preview_1.png/";
	const httplib::Result Preview = Client->Patch(PreviewPath.c_str(), Bearer(Token), Png, "multipart/form-data");
	ASSERT_TRUE(Preview);
	EXPECT_EQ(Preview->status, 200);
	EXPECT_EQ(Client->Patch("/api/public/v1/upload_preview_api/1/preview_2.png/", Bearer(Token), Png, "multipart/form-data")->status, 400);
	EXPECT_EQ(Client->Patch("/api/public/v1/upload_preview_api/3/preview_3.png/", Bearer(Token), Png, "multipart/form-data")->status, 404);
	EXPECT_EQ(Client->Patch(PreviewPath.c_str(), Bearer(Token), "", "multipart/form-data")->status, 400);
	ASSERT_EQ(Service.previews().size(), 1u);
	EXPECT_EQ(Service.previews()[0].bytes, Png);
	// The stored content type is the one the client sent, even though the body is raw bytes rather
	// than a multipart form.
	EXPECT_EQ(Service.previews()[0].contentType, "multipart/form-data");
	// A stored preview sets the job's preview field to a media path made from the file name.
	EXPECT_EQ(Service.jobs()[0].preview, "/media/previews/preview_1.png");

	// The control listing needs no Authorization header. preview_bytes is the 10-byte length of
	// Png.
	const httplib::Result Listed = Client->Get("/control/uploads");
	ASSERT_TRUE(Listed);
	const nlohmann::json List = nlohmann::json::parse(Listed->body);
	ASSERT_EQ(List.size(), 1u);
	EXPECT_EQ(List[0]["main"], "Content/Takes/T.uasset");
	EXPECT_EQ(List[0]["preview_bytes"], 10);
}

TEST_F(RenderManagerRest, AnUploadNestedTooDeeplyIsRefusedAndTheServiceStaysUp)
{
	ASSERT_EQ(Call("POST", "/recordings/").first, 201);
	ASSERT_EQ(Call("POST", "/jobs/", JobBody()).first, 201);
	// Camera metadata nested as deep as given, as text: brackets inside strings do not nest.
	auto UploadNested = [this](int Depth, const std::string& Inner)
	{
		const std::string Prefix = R"({"main":{"name":"M","data":""},"sub":[],"anim":[],"queue":{"name":"Q","data":""},)"
			R"("meta":{"name":"T","data":""},"camera_metadata":)";
		std::string Body = Prefix;
		for (int Level = 0; Level < Depth; ++Level)
		{
			Body += R"({"a":)";
		}
		Body += Inner;
		// Depth braces close the nested objects, and the final one closes the body object.
		Body.append(Depth, '}');
		Body += "}";
		return Call("POST", "/jobs/1/upload_tracking/", Body);
	};
	// A hundred thousand levels took the service down while it wrote the metadata back.
	const auto Deep = UploadNested(100000, "1");
	// The nesting is refused with an explanation, and nothing is stored.
	EXPECT_EQ(Deep.first, 400);
	EXPECT_NE(Deep.second.find("nests deeper"), std::string::npos) << Deep.second;
	EXPECT_TRUE(Service.trackingUploads().empty());

	// Brackets inside a string must not count as nesting, so 100 levels holding "[[[[{{{{" are
	// accepted.
	const auto Nested = UploadNested(100, R"("[[[[{{{{")");
	ASSERT_EQ(Nested.first, 200) << Nested.second;
	ASSERT_EQ(Service.trackingUploads().size(), 1u);
	// Listing the uploads writes the stored metadata back out, and it still answers 200.
	const httplib::Result Listed = Client->Get("/control/uploads");
	ASSERT_TRUE(Listed);
	EXPECT_EQ(Listed->status, 200);
}

// Body limits differ by route. A job body with a 100 KiB name gets 413, while an upload with 1 MiB
// of base64 is accepted.
TEST_F(RenderManagerRest, OnlyUploadsTakeLargeBodies)
{
	ASSERT_EQ(Call("POST", "/recordings/").first, 201);
	ASSERT_EQ(Call("POST", "/jobs/", JobBody()).first, 201);
	const std::string Large(1024 * 1024, 'A');
	EXPECT_EQ(Call("POST", "/jobs/", JobBody("name", std::string(100 * 1024, 'x'))).first, 413);
	nlohmann::json Upload = {{"main", File("Content/T.uasset", Large)}, {"sub", nlohmann::json::array()}, {"anim", nlohmann::json::array()},
		{"queue", File("Q", "")}, {"meta", File("M", "")}, {"camera_metadata", nlohmann::json::object()}};
	EXPECT_EQ(Call("POST", "/jobs/1/upload_tracking/", Upload.dump()).first, 200);
	ASSERT_EQ(Service.trackingUploads().size(), 1u);
	// 1048576 base64 characters decode to 1048576 / 4 * 3 = 786432 bytes.
	EXPECT_EQ(Service.trackingUploads()[0].main.bytes.size(), Large.size() / 4 * 3);
}

// Each listed garbage kind must be known to makeGarbageBody and give non-empty text.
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
	// "huge_array" is over 16 MiB and starts and ends like a JSON array.
	EXPECT_GT(Huge.size(), 16u * 1024 * 1024);
	EXPECT_EQ(Huge.front(), '[');
	EXPECT_EQ(Huge.back(), ']');
}
