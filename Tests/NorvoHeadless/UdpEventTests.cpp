/*
 * Tests the UDP event path of the headless communication subsystem against a loopback receiver.
 * The fixture supplies a running headless engine, the subsystem it exposes and a receiver whose
 * port is handed to ConfigureSocket. Each call to SendSocketEvent is expected to produce exactly
 * one datagram holding condensed JSON of the form {"event":…,"data":…}. The tests also cover
 * refused endpoints, non-object data, oversized payloads and over-deep nesting, and check that
 * none of these refusals moves the configured endpoint. A send made before any endpoint is
 * configured fails.
 */
#include "CoreMinimal.h"
#include "HeadlessTestSupport.h"
#include "LogCapture.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoHeadlessEventDatagram.h"
#include "NorvoRemoteInput.h"
#include "Serialization/JsonReader.h"

// Events reach the controller as one JSON datagram each, received here on a loopback UDP socket byte for byte.

namespace
{
	// Each test gets a fresh engine and receiver; Subsystem stays null until SetUp has checked
	// both.
	class FUdpEventTest : public ::testing::Test
	{
	protected:
		FHeadlessEngine Engine;
		FTestUdpReceiver Receiver;
		UNorvoHeadlessCommunicationSubsystem* Subsystem = nullptr;

		// ASSERT here aborts the test before any body dereferences a null Subsystem.
		void SetUp() override
		{
			ASSERT_TRUE(Engine.IsRunning());
			Subsystem = Engine.Subsystem();
			ASSERT_NE(Subsystem, nullptr);
		}

		// EXPECT rather than ASSERT: a missing datagram is reported and an empty string returned,
		// so the caller's comparison fails too.
		std::string ReceiveOne()
		{
			std::string Bytes;
			EXPECT_TRUE(Receiver.Receive(Bytes)) << "no datagram came";
			return Bytes;
		}
	};
}

TEST_F(FUdpEventTest, EachEventIsOneDatagramOfCondensedUtf8Json)
{
	// The endpoint must be configured before sending; the next test shows a send refused without
	// it.
	ASSERT_TRUE(Subsystem->ConfigureSocket(TEXT("127.0.0.1"), Receiver.Port()));
	struct FCase
	{
		std::string Event;
		std::string Data;
		std::string Datagram;
	};
	// Expected bytes show the data re-serialized without whitespace, escapes kept, UTF-8 bytes
	// passed through unchanged, key order kept, and 0.1 written with 17 significant digits as
	// 0.10000000000000001.
	const FCase Cases[] = {
		{"JobStatus", "{\"progress\": 0.5}", "{\"event\":\"JobStatus\",\"data\":{\"progress\":0.5}}"},
		{"X", "{}", "{\"event\":\"X\",\"data\":{}}"},
		{"say \"hi\"\\", "{\"a\": \"line\\nbreak\\u0001\"}", "{\"event\":\"say \\\"hi\\\"\\\\\",\"data\":{\"a\":\"line\\nbreak\\u0001\"}}"},
		{"caf\xc3\xa9", "{\"name\": \"\xe6\x92\xae\xe5\xbd\xb1 \xf0\x9f\x8e\xac\"}", "{\"event\":\"caf\xc3\xa9\",\"data\":{\"name\":\"\xe6\x92\xae\xe5\xbd\xb1 \xf0\x9f\x8e\xac\"}}"},
		{"Nested", "{ \"z\": [1, 2.25, {\"k\": null}], \"a\": true, \"b\": false, \"n\": 0.1 }",
			"{\"event\":\"Nested\",\"data\":{\"z\":[1,2.25,{\"k\":null}],\"a\":true,\"b\":false,\"n\":0.10000000000000001}}"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Subsystem->SendSocketEvent(ToFString(Case.Event), ToFString(Case.Data))) << Case.Event;
		EXPECT_EQ(ReceiveOne(), Case.Datagram) << Case.Event;
	}

	// Back to back: two datagrams, in order, each with its own bytes.
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("One"), TEXT("{\"i\": 1}")));
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("Two"), TEXT("{\"i\": 2}")));
	EXPECT_EQ(ReceiveOne(), "{\"event\":\"One\",\"data\":{\"i\":1}}");
	EXPECT_EQ(ReceiveOne(), "{\"event\":\"Two\",\"data\":{\"i\":2}}");
}

TEST_F(FUdpEventTest, BadInputIsRefusedAndTheEventsKeepGoingWhereTheyWent)
{
	FLogCapture Log;
	// No ConfigureSocket has run yet, so this send is refused and logged as an error.
	EXPECT_FALSE(Subsystem->SendSocketEvent(TEXT("Early"), TEXT("{}")));
	EXPECT_TRUE(Log.Contains(TEXT("Couldn't send socket event. Sender not configured."), TEXT("LogNorvoHeadless"), ELogVerbosity::Error));

	ASSERT_TRUE(Subsystem->ConfigureSocket(TEXT("127.0.0.1"), Receiver.Port()));
	struct FEndpointCase
	{
		const TCHAR* Address;
		int32 Port;
	};
	// Hostnames, an out-of-range octet, a non-numeric address, an empty address and ports 0, 70000
	// and -1 are all expected to be refused.
	const FEndpointCase Refused[] = {
		{TEXT("localhost"), 4000},
		{TEXT("controller.example"), 4000},
		{TEXT("127.0.0.300"), 4000},
		{TEXT("a.b.c.d"), 4000},
		{TEXT(""), 4000},
		{TEXT("127.0.0.1"), 0},
		{TEXT("127.0.0.1"), 70000},
		{TEXT("127.0.0.1"), -1},
	};
	for (const FEndpointCase& Case : Refused)
	{
		EXPECT_FALSE(Subsystem->ConfigureSocket(Case.Address, Case.Port)) << TCHAR_TO_UTF8(Case.Address) << ":" << Case.Port;
	}

	// Only a JSON object is accepted as data: empty text, an array, a string, a number, truncated
	// JSON and null each give the same error.
	const TCHAR* const NotObjects[] = {TEXT(""), TEXT("[1, 2]"), TEXT("\"text\""), TEXT("12"), TEXT("{\"open\": "), TEXT("null")};
	for (const TCHAR* Data : NotObjects)
	{
		Log.Clear();
		EXPECT_FALSE(Subsystem->SendSocketEvent(TEXT("Bad"), Data)) << TCHAR_TO_UTF8(Data);
		EXPECT_TRUE(Log.Contains(TEXT("Couldn't send socket event. Data parameters was not valid json"), TEXT("LogNorvoHeadless"), ELogVerbosity::Error));
	}

	// Too large for one datagram: refused with an error before it reaches the sender, which keeps working.
	Log.Clear();
	const FString Large = FString::Printf(TEXT("{\"blob\": \"%s\"}"), *FString::ChrN(FNorvoHeadlessEventDatagram::MaxBytes, TEXT('x')));
	EXPECT_FALSE(Subsystem->SendSocketEvent(TEXT("Large"), Large));
	EXPECT_TRUE(Log.Contains(TEXT("Couldn't send socket event."), TEXT("LogNorvoHeadless"), ELogVerbosity::Error));
	// Overhead of the datagram around the blob is 35 bytes ({"event":"Fits","data":{"blob":" plus
	// "}}), so this one is MaxBytes-5 bytes and fits.
	const FString Largest = FString::Printf(TEXT("{\"blob\": \"%s\"}"), *FString::ChrN(FNorvoHeadlessEventDatagram::MaxBytes - 40, TEXT('y')));
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("Fits"), Largest));
	const std::string Fits = "{\"event\":\"Fits\",\"data\":{\"blob\":\"" + std::string(FNorvoHeadlessEventDatagram::MaxBytes - 40, 'y') + "\"}}";
	EXPECT_EQ(ReceiveOne(), Fits);

	// Nested deeper than an event's limit: refused before the JSON reader, which in the engine has no limit, sees it.
	Log.Clear();
	// The parser's refusal counter is read before and after, to prove the depth check runs before
	// the engine parser.
	const int32 NestingRefusals = FJsonTextParser::GetNestingLimitRefusals();
	// The object adds one level to MaxJsonDepth arrays, so this is MaxJsonDepth+1 deep, one past
	// the limit.
	const FString Deep = TEXT("{\"a\":") + FString::ChrN(NorvoRemoteInput::MaxJsonDepth, TEXT('[')) + FString::ChrN(NorvoRemoteInput::MaxJsonDepth, TEXT(']')) + TEXT("}");
	EXPECT_FALSE(Subsystem->SendSocketEvent(TEXT("Deep"), Deep));
	// 30000 nested arrays would strain an unbounded parser; the subsystem must refuse them first.
	EXPECT_FALSE(Subsystem->SendSocketEvent(TEXT("Deeper"), FString::ChrN(30000, TEXT('[')) + FString::ChrN(30000, TEXT(']'))));
	EXPECT_EQ(Log.Count(TEXT("nests deeper than 64 levels"), TEXT("LogNorvoHeadless"), ELogVerbosity::Error), 2);
	EXPECT_EQ(FJsonTextParser::GetNestingLimitRefusals(), NestingRefusals);
	// One object plus MaxJsonDepth-1 arrays is exactly MaxJsonDepth levels, which must still be
	// sent.
	const FString AtTheLimit = TEXT("{\"a\":") + FString::ChrN(NorvoRemoteInput::MaxJsonDepth - 1, TEXT('[')) + FString::ChrN(NorvoRemoteInput::MaxJsonDepth - 1, TEXT(']')) + TEXT("}");
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("Nested"), AtTheLimit));
	EXPECT_EQ(ReceiveOne(), "{\"event\":\"Nested\",\"data\":{\"a\":" + std::string(NorvoRemoteInput::MaxJsonDepth - 1, '[') + std::string(NorvoRemoteInput::MaxJsonDepth - 1, ']') + "}}");

	// Nothing refused above moved the endpoint.
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("After"), TEXT("{}")));
	EXPECT_EQ(ReceiveOne(), "{\"event\":\"After\",\"data\":{}}");

	// A new endpoint takes the events from then on.
	FTestUdpReceiver Other;
	ASSERT_TRUE(Subsystem->ConfigureSocket(TEXT("127.0.0.1"), Other.Port()));
	EXPECT_TRUE(Subsystem->SendSocketEvent(TEXT("Moved"), TEXT("{}")));
	std::string Bytes;
	ASSERT_TRUE(Other.Receive(Bytes));
	EXPECT_EQ(Bytes, "{\"event\":\"Moved\",\"data\":{}}");
}
