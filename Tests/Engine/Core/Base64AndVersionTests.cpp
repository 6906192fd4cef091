/*
 * Checks the engine's Base64 coder against fixed encodings, a round trip of every byte value and
 * its refusal of malformed text, then checks the current engine version's parts, string forms and
 * parsing.
 */
#include "CoreMinimal.h"
#include "Misc/Base64.h"
#include "Misc/EngineVersion.h"
#include <gtest/gtest.h>

TEST(Base64, EncodesAndDecodesTheStandardAlphabetWithPadding)
{
	struct FCase
	{
		const char* Plain;
		const TCHAR* Encoded;
	};
	// RFC 4648's own examples: every padding length.
	const FCase Cases[] = {{"", TEXT("")}, {"f", TEXT("Zg==")}, {"fo", TEXT("Zm8=")}, {"foo", TEXT("Zm9v")}, {"foob", TEXT("Zm9vYg==")},
		{"fooba", TEXT("Zm9vYmE=")}, {"foobar", TEXT("Zm9vYmFy")}};
	for (const FCase& Case : Cases)
	{
		// The plain text's bytes without the terminating zero; the empty case gives an empty
		// array.
		TArray<uint8> Bytes((const uint8*)Case.Plain, (int32)strlen(Case.Plain));
		EXPECT_EQ(FBase64::Encode(Bytes), Case.Encoded) << Case.Plain;
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(Case.Encoded, Decoded)) << Case.Plain;
		EXPECT_EQ(Decoded, Bytes);
	}
	// Every byte value survives, the ones that give '+' and '/' included.
	TArray<uint8> All;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		All.Add((uint8)Value);
	}
	const FString Encoded = FBase64::Encode(All);
	EXPECT_TRUE(Encoded.Contains(TEXT("+")) && Encoded.Contains(TEXT("/")));
	TArray<uint8> Decoded;
	ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
	EXPECT_EQ(Decoded, All);
	// The FString overload encodes the string's characters: three bytes make four symbols and need
	// no padding.
	EXPECT_EQ(FBase64::Encode(FString(TEXT("Man"))), TEXT("TWFu"));
}

TEST(Base64, RefusesTextThatIsNotBase64AndKeepsNothingOfIt)
{
	// Each one breaks a different rule: a wrong length, a symbol after padding, too much padding,
	// whitespace, a symbol outside the alphabet, or padding in the middle.
	for (const TCHAR* Bad : {TEXT("Zg="), TEXT("Zg=a"), TEXT("Z==="), TEXT("===="), TEXT("Zm9v\n"), TEXT("Zm 9"), TEXT("Zm9-"), TEXT("Zg==Zg==")})
	{
		// Decoded starts out full, so the test also shows that a failed decode empties it.
		TArray<uint8> Decoded = {1, 2, 3};
		EXPECT_FALSE(FBase64::Decode(Bad, Decoded)) << TCHAR_TO_UTF8(Bad);
		EXPECT_TRUE(Decoded.IsEmpty());
	}
}

TEST(EngineVersion, TheCurrentEngineIsFourTwentySevenAndWritesItsParts)
{
	const FEngineVersion& Current = FEngineVersion::Current();
	EXPECT_EQ(Current.GetMajor(), 4);
	EXPECT_EQ(Current.GetMinor(), 27);
	EXPECT_EQ(Current.ToString(EVersionComponent::Major), TEXT("4"));
	EXPECT_EQ(Current.ToString(EVersionComponent::Minor), TEXT("4.27"));
	EXPECT_EQ(Current.ToString(EVersionComponent::Patch), TEXT("4.27.2"));
	EXPECT_EQ(Current.ToString(), TEXT("4.27.2-0+++UE4+Release-4.27"));

	FEngineVersion Parsed;
	ASSERT_TRUE(FEngineVersion::Parse(Current.ToString(), Parsed));
	EXPECT_EQ(Parsed, Current);
	ASSERT_TRUE(FEngineVersion::Parse(TEXT("5.1.0"), Parsed));
	// A version parsed without a changelist gets 0, which shows in the Changelist form.
	EXPECT_EQ(Parsed.ToString(EVersionComponent::Changelist), TEXT("5.1.0-0"));
	// Refused inputs: an empty string, missing parts, parts that are not digits, a major part too
	// large to store, and an empty or extra changelist part.
	for (const TCHAR* Bad : {TEXT(""), TEXT("4"), TEXT("4.27"), TEXT("4.x.1"), TEXT("4.27.1x"), TEXT("70000.1.1"), TEXT("4.27.1-"), TEXT("4.27.1-1-2")})
	{
		EXPECT_FALSE(FEngineVersion::Parse(Bad, Parsed)) << TCHAR_TO_UTF8(Bad);
	}
}
