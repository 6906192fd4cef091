#include "CoreMinimal.h"
#include "NorvoIniFileEdit.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
	const TCHAR* const Section = TEXT("/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings");

	enum class EEncoding
	{
		EightBit,
		Utf8WithMark,
		Utf16LE,
		Utf16BE,
	};

	struct FLine
	{
		/** The line's text as bytes of 8-bit text (each byte one character in the UTF-16 forms). */
		std::string Text;
		bool bRemoved;
	};

	/** The lines in the encoding, and the same without the removed ones. */
	void Encode(EEncoding Encoding, const std::vector<FLine>& Lines, TArray<uint8>& OutAll, TArray<uint8>& OutKept)
	{
		auto AddUnit = [Encoding](TArray<uint8>& Out, uint8 Char)
		{
			if (Encoding == EEncoding::Utf16LE)
			{
				Out.Add(Char);
				Out.Add(0);
			}
			else if (Encoding == EEncoding::Utf16BE)
			{
				Out.Add(0);
				Out.Add(Char);
			}
			else
			{
				Out.Add(Char);
			}
		};
		const std::vector<uint8> Mark = Encoding == EEncoding::Utf8WithMark ? std::vector<uint8> {0xEF, 0xBB, 0xBF}
			: Encoding == EEncoding::Utf16LE ? std::vector<uint8> {0xFF, 0xFE}
			: Encoding == EEncoding::Utf16BE ? std::vector<uint8> {0xFE, 0xFF}
			: std::vector<uint8> {};
		OutAll.Reset();
		OutKept.Reset();
		OutAll.Append(Mark.data(), (int32)Mark.size());
		OutKept.Append(Mark.data(), (int32)Mark.size());
		for (const FLine& Line : Lines)
		{
			for (const char Char : Line.Text)
			{
				AddUnit(OutAll, (uint8)Char);
				if (!Line.bRemoved)
				{
					AddUnit(OutKept, (uint8)Char);
				}
			}
		}
	}

	/** A shared project file as people write them: comments, repeats, odd lines, mixed line ends, a Latin-1 byte. */
	const std::vector<FLine> SharedFile = {
		{"; Project settings, kept under source control\r\n", false},
		{"[/Script/EngineSettings.GeneralProjectSettings]\r\n", false},
		{"AuthenticationToken=not-ours\r\n", false},
		{"ProjectName=Caf\xE9 Stage\r\n", false},
		{"\r\n", false},
		{"[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\r\n", false},
		{"# the studio's token, to be moved\n", false},
		{"AuthenticationToken=qlr-legacy-42\r\n", true},
		{"bDisableMultiEngine=True\n", false},
		{"bDisableMultiEngine=True\n", false},
		{"this line is no setting\n", false},
		{"  authenticationtoken = qlr-second \n", true},
		{"+AuthenticationToken=qlr-third\n", true},
		{"AuthenticationTokenExpiry=3600\n", false},
		{"=orphan value\n", false},
		{"; AuthenticationToken=commented-out\n", false},
		{"[/script/norvovirtualproduction.norvovirtualproductionsettings]\n", false},
		{"AuthenticationToken=again", true},
	};

	struct FEncodingCase
	{
		const char* Name;
		EEncoding Encoding;
	};

	void PrintTo(const FEncodingCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class IniFileEdit : public ::testing::TestWithParam<FEncodingCase>
	{
	};
}

TEST_P(IniFileEdit, RemovesOnlyTheKeysLinesOfTheSectionAndKeepsEveryOtherByte)
{
	TArray<uint8> Bytes;
	TArray<uint8> Expected;
	Encode(GetParam().Encoding, SharedFile, Bytes, Expected);
	EXPECT_EQ(NorvoIniFileEdit::RemoveKeyLines(Bytes, Section, TEXT("AuthenticationToken")), 4);
	EXPECT_EQ(Bytes, Expected);

	// Nothing left to remove: nothing changes.
	EXPECT_EQ(NorvoIniFileEdit::RemoveKeyLines(Bytes, Section, TEXT("AuthenticationToken")), 0);
	EXPECT_EQ(Bytes, Expected);
}

INSTANTIATE_TEST_SUITE_P(Encodings, IniFileEdit,
	::testing::Values(
		FEncodingCase {"EightBit", EEncoding::EightBit},
		FEncodingCase {"Utf8WithMark", EEncoding::Utf8WithMark},
		FEncodingCase {"Utf16LittleEndian", EEncoding::Utf16LE},
		FEncodingCase {"Utf16BigEndian", EEncoding::Utf16BE}),
	[](const ::testing::TestParamInfo<FEncodingCase>& Info) { return std::string(Info.param.Name); });

TEST(IniFileEditEdges, BytesThatAreNoLinesOfTheKeyStayAsTheyAre)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8> Bytes;
		std::vector<uint8> Expected;
	};
	const std::string Header = "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\n";
	auto Text = [](const std::string& Value) { return std::vector<uint8>(Value.begin(), Value.end()); };
	const FCase Cases[] = {
		{"Empty", {}, {}},
		{"OnlyAMark", {0xFF, 0xFE}, {0xFF, 0xFE}},
		{"KeyBeforeAnySection", Text("AuthenticationToken=x\n" + Header), Text("AuthenticationToken=x\n" + Header)},
		// A lone carriage return ends no line for the config reader: the token line goes with what shares its line.
		{"CarriageReturnOnly", Text(Header + "A=1\rAuthenticationToken=x\n"), Text(Header + "A=1\rAuthenticationToken=x\n")},
		{"HalfAUnitAtTheEnd", {0xFF, 0xFE, 'A', 0, '=', 0, '1', 0, '\n', 0, 0x41}, {0xFF, 0xFE, 'A', 0, '=', 0, '1', 0, '\n', 0, 0x41}},
		{"TrailingHalfUnitIsKeptAfterARemovedLine",
			{0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 'K', 0, '=', 0, '1', 0, '\n', 0, 0x41},
			{0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 0x41}},
		{"InvalidUtf8AroundTheLine", Text(Header + "\xC3\n\xFF\xFE=1\nAuthenticationToken=x\n\x80"), Text(Header + "\xC3\n\xFF\xFE=1\n\x80")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<uint8> Bytes(Case.Bytes.data(), (int32)Case.Bytes.size());
		const bool bShortSection = FString(Case.Name).StartsWith(TEXT("TrailingHalfUnit"));
		NorvoIniFileEdit::RemoveKeyLines(Bytes, bShortSection ? TEXT("S") : Section, bShortSection ? TEXT("K") : TEXT("AuthenticationToken"));
		EXPECT_EQ(Bytes, TArray<uint8>(Case.Expected.data(), (int32)Case.Expected.size())) << Case.Name;
	}
}
