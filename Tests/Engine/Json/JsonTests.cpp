#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "LogCapture.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include <gtest/gtest.h>

namespace
{
	TSharedPtr<FJsonObject> ParseObject(const FString& Text, FString* OutError = nullptr)
	{
		TSharedPtr<FJsonObject> Object;
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
		if (!FJsonSerializer::Deserialize(Reader, Object) && OutError)
		{
			*OutError = Reader->GetErrorMessage();
		}
		return Object;
	}

	FString WriteCondensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
		EXPECT_TRUE(FJsonSerializer::Serialize(Object, Writer));
		return Out;
	}
}

TEST(Json, ReadsAndWritesBackKeepingFieldOrderEscapesAndText)
{
	const FString Text = TEXT("{\"zeta\":1,\"alpha\":\"tab\\there \\\"q\\\" \\u00e9\\u20ac\",\"list\":[true,null,2.5,{\"inner\":[]}],\"empty\":{}}");
	const TSharedPtr<FJsonObject> Object = ParseObject(Text);
	ASSERT_TRUE(Object.IsValid());
	TArray<FString> Keys;
	Object->Values.GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("zeta"), TEXT("alpha"), TEXT("list"), TEXT("empty")}));
	EXPECT_EQ(Object->GetStringField(TEXT("ALPHA")), FString(TEXT("tab\there \"q\" \u00e9\u20ac"))) << "field names ignore case";
	const TArray<TSharedPtr<FJsonValue>>& List = Object->GetArrayField(TEXT("list"));
	ASSERT_EQ(List.Num(), 4);
	EXPECT_TRUE(List[1]->IsNull());
	EXPECT_EQ(List[2]->AsNumber(), 2.5);
	EXPECT_EQ(List[3]->AsObject()->GetArrayField(TEXT("inner")).Num(), 0);

	EXPECT_EQ(WriteCondensed(Object.ToSharedRef()), TEXT("{\"zeta\":1,\"alpha\":\"tab\\there \\\"q\\\" \u00e9\u20ac\",\"list\":[true,null,2.5,{\"inner\":[]}],\"empty\":{}}"));
}

TEST(Json, AnEscapedNulDropsOutOfAStringAndTheTextAfterItStays)
{
	// As the engine's reader builds a string, character by character into an FString, which never takes a NUL.
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"path\":\"n.txt\\u0000.umap\",\"ke\\u0000y\":\"\\u0000\"}"));
	ASSERT_TRUE(Object.IsValid());
	const FString Path = Object->GetStringField(TEXT("path"));
	EXPECT_EQ(Path, TEXT("n.txt.umap"));
	EXPECT_EQ(Path.Len(), 10);
	EXPECT_TRUE(Object->GetStringField(TEXT("key")).IsEmpty());
	EXPECT_TRUE(Object->HasField(TEXT("key")));
}

TEST(Json, PrettyOutputUsesTabsAndOneFieldPerLine)
{
	TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
	Inner->SetBoolField(TEXT("on"), true);
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("name"), TEXT("Stage"));
	Object->SetArrayField(TEXT("rates"), {MakeShared<FJsonValueNumber>(25), MakeShared<FJsonValueNumber>(0.5)});
	Object->SetObjectField(TEXT("inner"), Inner);

	FString Out;
	EXPECT_TRUE(FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Out, TEXT("{\n\t\"name\": \"Stage\",\n\t\"rates\": [ 25, 0.5 ],\n\t\"inner\":\n\t{\n\t\t\"on\": true\n\t}\n}"));
}

TEST(Json, WriterTextArrivesOnlyWhenClosed)
{
	FString Out = TEXT("untouched");
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out);
	Writer->WriteObjectStart();
	Writer->WriteValue(TEXT("count"), 3);
	Writer->WriteObjectEnd();
	EXPECT_EQ(Out, TEXT("untouched"));
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Out, TEXT("{\n\t\"count\": 3\n}"));
}

TEST(Json, InvalidTextFailsWithItsPlace)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* ErrorContains;
	};
	const FCase Cases[] = {
		{TEXT("{\n  \"a\": 1,\n  \"b\": }"), TEXT("Line: 3")},
		{TEXT("{ \"a\": 1, }"), TEXT("Line: 1")},
		{TEXT(""), TEXT("Invalid Json")},
		{TEXT("[1, 2]"), TEXT("object")},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_FALSE(ParseObject(Case.Text, &Error).IsValid()) << Case.Text;
		EXPECT_TRUE(Error.Contains(Case.ErrorContains)) << Case.Text << " gave: " << TCHAR_TO_UTF8(*Error);
	}
}

TEST(Json, NumberAndTypeConversionsFollowTheEngine)
{
	FLogCapture Log;
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"big\":3000000000,\"half\":2.5,\"neg\":-2.5,\"text\":\"42\",\"word\":\"x\",\"flag\":true}"));
	ASSERT_TRUE(Object.IsValid());
	int32 Int = 0;
	uint32 UInt = 0;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("big"), Int)) << "out of range for int32";
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("big"), UInt));
	EXPECT_EQ(UInt, 3000000000u);
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("half"), Int));
	EXPECT_EQ(Int, 3);
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("neg"), Int));
	EXPECT_EQ(Int, -3);
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("text"), Int)) << "numeric strings read as numbers";
	EXPECT_EQ(Int, 42);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("word"), Int));
	FString Text;
	EXPECT_TRUE(Object->TryGetStringField(TEXT("flag"), Text));
	EXPECT_EQ(Text, TEXT("true"));
	EXPECT_FALSE(Object->TryGetStringField(TEXT("missing"), Text));

	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0);
	EXPECT_EQ(Object->GetStringField(TEXT("missing")), TEXT(""));
	EXPECT_EQ(Object->GetObjectField(TEXT("half"))->Values.Num(), 0);
	EXPECT_GT(Log.Count(TEXT("missing")), 0) << "a missing field is reported, never a crash";
}

TEST(Json, IntegersBeyondTheWidestTypesAreRefusedNotWrapped)
{
	// 9223372036854775807 and 18446744073709551615 read as the doubles 2^63 and 2^64, one past what int64 and uint64
	// hold; converting them would be undefined, so they are refused like any other value out of range.
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"i64max\":9223372036854775807,\"u64max\":18446744073709551615,\"i64min\":-9223372036854775808,\"below\":9223372036854774784,\"edge\":2147483647.5}"));
	ASSERT_TRUE(Object.IsValid());
	int64 Int64 = 7;
	uint64 UInt64 = 7;
	int32 Int32 = 7;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("i64max"), Int64));
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("u64max"), UInt64));
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("i64max"), UInt64));
	EXPECT_EQ(UInt64, 9223372036854775808ull);
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("i64min"), Int64));
	EXPECT_EQ(Int64, std::numeric_limits<int64>::lowest());
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("below"), Int64));
	EXPECT_EQ(Int64, 9223372036854774784ll);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("edge"), Int32)) << "rounds to 2^31, one past int32";
}

TEST(JsonReader, NestingDeeperThanTheLimitIsRefusedWithoutHarm)
{
	// A peer's body may nest without end; the reader stops at its limit instead of building (and later freeing,
	// recursively) a value too deep for a thread's stack.
	auto Nested = [](int32 Depth) {
		FString Text;
		for (int32 Index = 0; Index < Depth; ++Index)
		{
			Text += TEXT("[");
		}
		for (int32 Index = 0; Index < Depth; ++Index)
		{
			Text += TEXT("]");
		}
		return Text;
	};
	TSharedPtr<FJsonValue> Value;
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Nested(512)), Value));

	const TSharedRef<TJsonReader<>> Deep = TJsonReaderFactory<>::Create(TEXT("{\"a\":") + Nested(200000) + TEXT("}"));
	EXPECT_FALSE(FJsonSerializer::Deserialize(Deep, Value));
	EXPECT_TRUE(Deep->GetErrorMessage().Contains(TEXT("nest deeper than 512"))) << TCHAR_TO_UTF8(*Deep->GetErrorMessage());
}
