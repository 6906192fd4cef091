/*
 * Feeds the render-manager reply parsers raw byte strings and checks the status helpers, with no
 * engine involved. ParseId and ParseJobs adapt std::string bodies to the parsers'
 * pointer-and-length form. Malformed bodies come from the service's makeGarbageBody, so these
 * tests and the simulated service share the same bad inputs. Job builds a complete job object that
 * the list tests repeat and vary.
 */
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderManagerReplies.h"
#include "NorvoRenderManagerService/RequestParsing.h"
#include <gtest/gtest.h>
#include <string>

// The reply parsers take the service's bytes as they come; no engine is needed to read them.

namespace
{
	FNorvoIdReply ParseId(const std::string& Body)
	{
		// Passes the string's bytes as a uint8 pointer with an int32 length.
		return ParseNorvoRenderManagerIdReply((const uint8*)Body.data(), (int32)Body.size());
	}

	FNorvoJobListReply ParseJobs(const std::string& Body)
	{
		return ParseNorvoRenderJobListReply((const uint8*)Body.data(), (int32)Body.size());
	}

	std::string Garbage(const char* Kind)
	{
		std::string Body;
		// An unknown Kind fails the expectation and leaves the body empty.
		EXPECT_TRUE(norvo::sim::makeGarbageBody(Kind, Body)) << Kind;
		return Body;
	}

	std::string Job(int Id, const std::string& Status = "R")
	{
		// Every field of a job is present; the id also appears in the name, and the status code
		// defaults to "R".
		return "{\"id\":" + std::to_string(Id) + R"(,"name":"Take_)" + std::to_string(Id) + R"(","project":"Stage","camera":"Cam A","progress":40,"frames":250,"time_elapsed":12.5,"time_remaining":30.25,"recv_date":"2024-05-01T10:00:00Z","status":")" + Status + R"(","user":3,"preview":"/media/p.png","renderer_ip":"10.0.0.9","renderer_name":"node-9"})";
	}

	struct FIdCase
	{
		std::string Body;
		ENorvoIdReplyKind Kind;
		int32 Id;
	};
}

TEST(RenderManagerReplies, AnIdIsAWholeNumberWithinThirtyTwoBits)
{
	// The id key is matched case-insensitively ("ID"), 0 and the largest int32 are accepted, and
	// the fractional body gives 12. 1e300, a null or array id, non-objects, deep nesting and a
	// body padded past 70 KiB are refused, while invalid UTF-8 in another field still leaves the
	// id usable.
	const std::vector<FIdCase> Cases = {
		{R"({"id":42,"name":"Stage"})", ENorvoIdReplyKind::Usable, 42},
		{R"({"ID":7})", ENorvoIdReplyKind::Usable, 7},
		{"{\"id\":0}", ENorvoIdReplyKind::Usable, 0},
		{Garbage("id_fraction"), ENorvoIdReplyKind::Usable, 12},
		{"{\"id\":2147483647}", ENorvoIdReplyKind::Usable, 2147483647},
		{Garbage("id_too_large"), ENorvoIdReplyKind::NoUsableId, -1},
		{"{\"id\":1e300}", ENorvoIdReplyKind::NoUsableId, -1},
		{Garbage("id_negative"), ENorvoIdReplyKind::NoUsableId, -1},
		{Garbage("empty_object"), ENorvoIdReplyKind::NoUsableId, -1},
		{R"({"id":null})", ENorvoIdReplyKind::NoUsableId, -1},
		{R"({"id":[1]})", ENorvoIdReplyKind::NoUsableId, -1},
		{Garbage("non_json"), ENorvoIdReplyKind::NotAnObject, -1},
		{Garbage("empty"), ENorvoIdReplyKind::NotAnObject, -1},
		{"[{\"id\":1}]", ENorvoIdReplyKind::NotAnObject, -1},
		{"17", ENorvoIdReplyKind::NotAnObject, -1},
		{Garbage("deep"), ENorvoIdReplyKind::NotAnObject, -1},
		{"{\"id\":5,\"pad\":\"" + std::string(70 * 1024, 'x') + "\"}", ENorvoIdReplyKind::NotAnObject, -1},
		{"{\"id\":9,\"name\":\"\xff\xfe\"}", ENorvoIdReplyKind::Usable, 9},
	};
	for (const FIdCase& Case : Cases)
	{
		const FNorvoIdReply Reply = ParseId(Case.Body);
		// Kinds are cast to int so gtest can print them.
		EXPECT_EQ((int)Reply.Kind, (int)Case.Kind) << Case.Body.substr(0, 80);
		EXPECT_EQ(Reply.Id, Case.Id) << Case.Body.substr(0, 80);
	}
	// A null buffer of length zero counts as not an object.
	EXPECT_EQ(ParseNorvoRenderManagerIdReply(nullptr, 0).Kind, ENorvoIdReplyKind::NotAnObject);
}

TEST(RenderManagerReplies, AJobListGivesItsFirstSixCompleteJobs)
{
	std::string Eight = "[";
	for (int Id = 1; Id <= 8; ++Id)
	{
		Eight += (Id > 1 ? "," : "") + Job(Id);
	}
	Eight += "]";
	const FNorvoJobListReply Reply = ParseJobs(Eight);
	ASSERT_EQ(Reply.Kind, ENorvoJobListReplyKind::Usable);
	// Only the first six jobs of the eight are kept.
	ASSERT_EQ(Reply.Jobs.Num(), 6);
	EXPECT_EQ(Reply.Jobs[5].Id, 6);
	const FNorvoRenderJobData& First = Reply.Jobs[0];
	EXPECT_EQ(First.Id, 1);
	EXPECT_EQ(First.Name, TEXT("Take_1"));
	EXPECT_EQ(First.Project, TEXT("Stage"));
	EXPECT_EQ(First.Camera, TEXT("Cam A"));
	EXPECT_EQ(First.Progress, 40);
	EXPECT_EQ(First.Frames, 250);
	EXPECT_FLOAT_EQ(First.TimeElapsed, 12.5f);
	EXPECT_FLOAT_EQ(First.TimeRemaining, 30.25f);
	EXPECT_EQ(First.ReceiveDate, TEXT("2024-05-01T10:00:00Z"));
	// The code "R" is turned into its name.
	EXPECT_EQ(First.Status, TEXT("Rendering"));
	EXPECT_EQ(First.User, 3);
	EXPECT_EQ(First.PreviewImageUri, TEXT("/media/p.png"));
	EXPECT_EQ(First.RendererIp, TEXT("10.0.0.9"));
	EXPECT_EQ(First.RendererName, TEXT("node-9"));

	// A broken job past the sixth is never looked at.
	EXPECT_EQ(ParseJobs("[" + Job(1) + "," + Job(2) + "," + Job(3) + "," + Job(4) + "," + Job(5) + "," + Job(6) + ",7]").Kind, ENorvoJobListReplyKind::Usable);
}

TEST(RenderManagerReplies, AJobListThatIsNotOneOrHoldsABrokenJobIsRefused)
{
	// An empty array is usable with no jobs, and objects are not lists. A null element or a string
	// id is a bad job, and deep or huge arrays are not JSON at all.
	const std::vector<std::pair<std::string, ENorvoJobListReplyKind>> Cases = {
		{Garbage("empty_array"), ENorvoJobListReplyKind::Usable},
		{Garbage("empty_object"), ENorvoJobListReplyKind::NotAList},
		{Garbage("jobs_object"), ENorvoJobListReplyKind::NotAList},
		{Garbage("job_not_object"), ENorvoJobListReplyKind::BadJob},
		{Garbage("job_missing_field"), ENorvoJobListReplyKind::BadJob},
		{"[" + Job(1) + ",null]", ENorvoJobListReplyKind::BadJob},
		{R"([{"id":"1"}])", ENorvoJobListReplyKind::BadJob},
		{Garbage("non_json"), ENorvoJobListReplyKind::NotJson},
		{Garbage("empty"), ENorvoJobListReplyKind::NotJson},
		{Garbage("deep_array"), ENorvoJobListReplyKind::NotJson},
		{Garbage("huge_array"), ENorvoJobListReplyKind::NotJson},
	};
	for (const auto& Case : Cases)
	{
		const FNorvoJobListReply Reply = ParseJobs(Case.first);
		EXPECT_EQ((int)Reply.Kind, (int)Case.second) << Case.first.substr(0, 80);
		// Any refused list carries no jobs, even if some came before the broken one.
		if (Reply.Kind != ENorvoJobListReplyKind::Usable)
		{
			EXPECT_EQ(Reply.Jobs.Num(), 0);
		}
	}
}

TEST(RenderManagerReplies, AJobReadsItsFieldsInOrderUntilTheFirstMissingOne)
{
	const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField(TEXT("id"), 5);
	Object->SetStringField(TEXT("name"), TEXT("Take_5"));
	Object->SetStringField(TEXT("project"), TEXT("Stage"));
	Object->SetStringField(TEXT("camera"), TEXT("Cam"));
	Object->SetNumberField(TEXT("progress"), 10);
	// "frames" is missing: it and every later field keep their defaults; the times and the status are still set.
	Object->SetNumberField(TEXT("time_elapsed"), 3.0);
	Object->SetStringField(TEXT("status"), TEXT("cp"));
	FNorvoRenderJobData Job;
	// Returns false at the first missing field.
	EXPECT_FALSE(UNorvoRenderManager::ParseRenderJob(Object, Job));
	EXPECT_EQ(Job.Id, 5);
	EXPECT_EQ(Job.Progress, 10);
	EXPECT_EQ(Job.Frames, -1);
	EXPECT_EQ(Job.TimeElapsed, 0.0f);
	EXPECT_EQ(Job.TimeRemaining, 0.0f);
	EXPECT_EQ(Job.Status, TEXT("Unknown"));
	EXPECT_EQ(Job.User, 0);
	// A null object is refused.
	EXPECT_FALSE(UNorvoRenderManager::ParseRenderJob(nullptr, Job));
}

TEST(RenderManagerReplies, StatusCodesHaveNamesAndNamesHaveColours)
{
	// Two-letter codes are case-insensitive ("Cp" and "cp"), single letters too ("q"). A full name
	// such as "Rendering", an unknown code or an empty string all give "Unknown".
	const TArray<TPair<FString, FString>> Names = {
		{TEXT("A"), TEXT("Assigned")}, {TEXT("Cl"), TEXT("Cancelled")}, {TEXT("Cp"), TEXT("Complete")}, {TEXT("cp"), TEXT("Complete")},
		{TEXT("Dl"), TEXT("Delivering")}, {TEXT("DD"), TEXT("Delivered")}, {TEXT("F"), TEXT("Failed")}, {TEXT("Pr"), TEXT("Preparing")},
		{TEXT("Pb"), TEXT("Publishing")}, {TEXT("q"), TEXT("Queued")}, {TEXT("R"), TEXT("Rendering")}, {TEXT("Sb"), TEXT("Submitting")},
		{TEXT("Rendering"), TEXT("Unknown")}, {TEXT("C"), TEXT("Unknown")}, {TEXT(""), TEXT("Unknown")},
	};
	for (const TPair<FString, FString>& Name : Names)
	{
		EXPECT_EQ(UNorvoRenderManager::StatusCodeToName(Name.Key), Name.Value) << TCHAR_TO_UTF8(*Name.Key);
	}

	// Failed and Complete match in any case, and Deleted is grey; every other name, including
	// Rendering, Unknown and the empty string, is yellow.
	const TArray<TPair<FString, FLinearColor>> Colours = {
		{TEXT("Failed"), FLinearColor(1, 0, 0, 1)}, {TEXT("FAILED"), FLinearColor(1, 0, 0, 1)},
		{TEXT("complete"), FLinearColor(0, 1, 0, 1)}, {TEXT("Deleted"), FLinearColor(0.5f, 0.5f, 0.5f, 1)},
		{TEXT("Unknown"), FLinearColor(1, 1, 0, 1)}, {TEXT("Rendering"), FLinearColor(1, 1, 0, 1)}, {TEXT(""), FLinearColor(1, 1, 0, 1)},
	};
	for (const TPair<FString, FLinearColor>& Colour : Colours)
	{
		EXPECT_EQ(UNorvoRenderManager::NorvoRenderJobStatusToColor(Colour.Key), Colour.Value) << TCHAR_TO_UTF8(*Colour.Key);
	}
}
