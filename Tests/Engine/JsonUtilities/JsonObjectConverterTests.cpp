#include "CoreMinimal.h"
#include "JsonFixtureTypes.h"
#include "JsonObjectConverter.h"
#include "LogCapture.h"
#include "Dom/JsonValue.h"
#include "StandInJsonPropertyConversion.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

// Reflected structs to JSON and back, as the engine's converter does it: member names with a lower-case first
// letter, enums by name, maps as objects, members optional when reading, the first member that does not fit ending
// the read with false.

namespace
{
	FJsonFixtureRecord MakeRecord()
	{
		FJsonFixtureRecord Record;
		Record.Name = TEXT("caf\u00e9 \"A\"");
		Record.Count = -42;
		Record.JobID = 1234567890123LL;
		Record.Channel = 200;
		Record.Ratio = 0.5f;
		Record.Precise = 0.1;
		Record.bEnabled = true;
		Record.Tag = FName(TEXT("Follower"));
		Record.Light = EJsonFixtureLight::Yellow;
		Record.Numbers = {3, 1, 2};
		FJsonFixtureStatus Follower;
		Follower.Ip = TEXT("127.0.0.2");
		Follower.Statuses.Add(TEXT("engine"), 1);
		Follower.Statuses.Add(TEXT("tracking"), -1);
		Record.Followers.Add(Follower);
		Record.Master.Ip = TEXT("127.0.0.1");
		Record.Master.Statuses.Add(TEXT("sync"), 0);
		Record.Scratch = TEXT("not sent");
		return Record;
	}
}

TEST(JsonObjectConverter, WritesEachKindUnderItsStandardisedName)
{
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(MakeRecord(), Text, 0, CPF_Transient, 0, nullptr, false));
	EXPECT_EQ(Text,
		TEXT("{\"name\":\"caf\u00e9 \\\"A\\\"\",\"count\":-42,\"jobId\":1234567890123,\"channel\":200,\"ratio\":0.5,\"precise\":0.10000000000000001,")
		TEXT("\"bEnabled\":true,\"tag\":\"Follower\",\"light\":\"Yellow\",\"numbers\":[3,1,2],")
		TEXT("\"followers\":[{\"ip\":\"127.0.0.2\",\"statuses\":{\"engine\":1,\"tracking\":-1}}],")
		TEXT("\"master\":{\"ip\":\"127.0.0.1\",\"statuses\":{\"sync\":0}}}"));

	FString Pretty;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FJsonFixtureStatus(), Pretty));
	EXPECT_EQ(Pretty, TEXT("{\n\t\"ip\": \"\",\n\t\"statuses\":\n\t{\n\t}\n}"));
	EXPECT_EQ(FJsonObjectConverter::StandardizeCase(TEXT("RecordingID")), TEXT("recordingId"));
}

TEST(JsonObjectConverter, ReadsBackWhatItWrote)
{
	const FJsonFixtureRecord Original = MakeRecord();
	TSharedPtr<FJsonObject> Object = FJsonObjectConverter::UStructToJsonObject(Original);
	ASSERT_TRUE(Object.IsValid());
	FJsonFixtureRecord Read;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &Read));
	EXPECT_EQ(Read.Name, Original.Name);
	EXPECT_EQ(Read.Count, Original.Count);
	EXPECT_EQ(Read.JobID, Original.JobID);
	EXPECT_EQ(Read.Channel, Original.Channel);
	EXPECT_EQ(Read.Ratio, Original.Ratio);
	EXPECT_EQ(Read.Precise, Original.Precise);
	EXPECT_EQ(Read.bEnabled, Original.bEnabled);
	EXPECT_EQ(Read.Tag, Original.Tag);
	EXPECT_EQ(Read.Light, Original.Light);
	EXPECT_EQ(Read.Numbers, Original.Numbers);
	ASSERT_EQ(Read.Followers.Num(), 1);
	EXPECT_EQ(Read.Followers[0].Ip, TEXT("127.0.0.2"));
	EXPECT_EQ(Read.Followers[0].Statuses.FindRef(TEXT("tracking")), -1);
	EXPECT_EQ(Read.Master.Statuses.FindRef(TEXT("sync")), 0);
}

TEST(JsonObjectConverter, ReadsMembersByAnyCaseAndLeavesMissingOnesAsTheyWere)
{
	// As a follower's Remote Control reply carries it: names as authored, values of the kinds the engine writes.
	FJsonFixtureStatus Status;
	Status.Ip = TEXT("unchanged");
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"Statuses\":{\"engine\":1,\"lens\":0},\"Unknown\":true}"), &Status));
	EXPECT_EQ(Status.Ip, TEXT("unchanged"));
	ASSERT_EQ(Status.Statuses.Num(), 2);
	EXPECT_EQ(Status.Statuses.FindRef(TEXT("lens")), 0);

	// The engine's converter is lenient: numbers from numeric strings, strings from numbers, enums by name or number.
	FJsonFixtureRecord Record;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"count\":\"17\",\"name\":5,\"light\":2,\"BENABLED\":\"true\",\"ratio\":\"0.25\"}"), &Record));
	EXPECT_EQ(Record.Count, 17);
	EXPECT_EQ(Record.Name, TEXT("5"));
	EXPECT_EQ(Record.Light, EJsonFixtureLight::Green);
	EXPECT_TRUE(Record.bEnabled);
	EXPECT_EQ(Record.Ratio, 0.25f);

	// A number no integer holds is held at the end it passed, never cast (which is undefined).
	FJsonFixtureRecord Huge;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"count\":1e300}"), &Huge));
	FJsonFixtureRecord Tiny;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"count\":-1e300}"), &Tiny));
}

TEST(JsonObjectConverter, AMemberThatDoesNotFitEndsTheReadWithAWarning)
{
	struct FBadCase
	{
		const TCHAR* Json;
		const TCHAR* Reason;
	};
	const FBadCase Cases[] = {
		{TEXT("{\"light\":\"Blue\"}"), TEXT("Blue")},
		{TEXT("{\"numbers\":{\"a\":1}}"), TEXT("expected an array")},
		{TEXT("{\"master\":[1]}"), TEXT("expected an object")},
		{TEXT("{\"followers\":[{\"statuses\":{\"engine\":[1]}}]}"), TEXT("element 0")},
		{TEXT("{\"master\":{\"statuses\":[]}}"), TEXT("expected an object")},
	};
	for (const FBadCase& Case : Cases)
	{
		FLogCapture Log;
		FJsonFixtureRecord Record;
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Case.Json, &Record)) << TCHAR_TO_UTF8(Case.Json);
		EXPECT_TRUE(Log.Contains(Case.Reason, FName(TEXT("LogJson")), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	}

	// Members read before the one that failed keep what they read; the ones after keep their defaults.
	FJsonFixtureRecord Partial;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"name\":\"first\",\"light\":\"Blue\",\"numbers\":[1]}"), &Partial));
	EXPECT_EQ(Partial.Name, TEXT("first"));
	EXPECT_EQ(Partial.Numbers.Num(), 0);

	FLogCapture Log;
	FJsonFixtureStatus Status;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("[{\"ip\":\"x\"}]"), &Status));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("not json"), &Status));
	EXPECT_EQ(Log.Count(TEXT("Unable to parse json"), FName(TEXT("LogJson")), ELogVerbosity::Warning), 2);
}

TEST(JsonObjectConverter, ArraysOfStructsComeFromJsonArrays)
{
	TArray<FJsonFixtureStatus> Statuses;
	ASSERT_TRUE(FJsonObjectConverter::JsonArrayStringToUStruct(TEXT("[{\"ip\":\"a\"},{\"ip\":\"b\",\"statuses\":{\"video\":1}}]"), &Statuses));
	ASSERT_EQ(Statuses.Num(), 2);
	EXPECT_EQ(Statuses[1].Ip, TEXT("b"));
	EXPECT_EQ(Statuses[1].Statuses.FindRef(TEXT("video")), 1);
	EXPECT_FALSE(FJsonObjectConverter::JsonArrayStringToUStruct(TEXT("[1,2]"), &Statuses));
}

TEST(JsonObjectConverter, AStrictReadRefusesANumberItsFloatingPointTypeCannotHold)
{
	struct FCase
	{
		const TCHAR* Member;
		double Number;
		/** Whether the strict read takes it. */
		bool bTaken;
	};
	// The JSON reader refuses a number past a double, but a value made in code can be infinite. A float takes every
	// number that rounds to a finite float: up to half a step past the largest, 2^128 - 2^103, which itself rounds to
	// infinity.
	const double HalfStepPastLargestFloat = 0x1.ffffffp127;
	const FCase Cases[] = {
		{TEXT("Ratio"), 3.4e38, true},
		{TEXT("Ratio"), 1e-50, true},
		{TEXT("Ratio"), 3.4028235e38, true},
		{TEXT("Ratio"), -3.4028235e38, true},
		{TEXT("Ratio"), std::nextafter(HalfStepPastLargestFloat, 0.0), true},
		{TEXT("Ratio"), HalfStepPastLargestFloat, false},
		{TEXT("Ratio"), -HalfStepPastLargestFloat, false},
		{TEXT("Ratio"), 1e308, false},
		{TEXT("Ratio"), -3.5e38, false},
		{TEXT("Precise"), 1e308, true},
		{TEXT("Precise"), -std::numeric_limits<double>::infinity(), false},
	};
	StandInJsonConversion::FImportOptions Strict;
	Strict.bStrict = true;
	for (const FCase& Case : Cases)
	{
		FProperty* Property = FindFProperty<FProperty>(FJsonFixtureRecord::StaticStruct(), Case.Member);
		ASSERT_NE(Property, nullptr);
		FJsonFixtureRecord Record;
		FString Error;
		const bool bTaken = StandInJsonConversion::JsonValueToProperty(MakeShared<FJsonValueNumber>(Case.Number), Property, Property->ContainerPtrToValuePtr<void>(&Record), Strict, Error);
		EXPECT_EQ(bTaken, Case.bTaken) << TCHAR_TO_UTF8(Case.Member) << " " << Case.Number << ": " << TCHAR_TO_UTF8(*Error);
		if (Case.bTaken && Case.Member == FString(TEXT("Ratio")))
		{
			EXPECT_TRUE(std::isfinite(Record.Ratio)) << Case.Number;
		}
		if (!Case.bTaken)
		{
			EXPECT_TRUE(Error.Contains(FString::Printf(TEXT("does not fit a %s"), *Property->GetCPPType()))) << TCHAR_TO_UTF8(*Error);
			EXPECT_EQ(Record.Ratio, 0.0f);
			EXPECT_EQ(Record.Precise, 0.0);
		}
	}

	// The converter's own lenient read takes such a number as the infinity it becomes.
	FJsonFixtureRecord Lenient;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"ratio\":-1e308}"), &Lenient));
	EXPECT_EQ(Lenient.Ratio, -std::numeric_limits<float>::infinity());
}
