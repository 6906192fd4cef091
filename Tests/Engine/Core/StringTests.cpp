/*
 * Pins down FString, FName and the character converters: printf-style formatting, case folding in
 * comparisons, hashes and map keys, splitting and searching, substring clamping, number text,
 * editing helpers, UTF-8 and ANSI conversion with '?' for text that cannot be represented, and
 * positional Format placeholders. Most tests build a table of inputs or precomputed results and
 * check each row, adding the input to the failure message. The Narrow overloads turn TCHAR text
 * and string arrays into UTF-8 so gtest can print them.
 */
#include "CoreMinimal.h"
#include "Misc/StringFormatArg.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{
	/** Prints TCHAR text readably in assertion messages. */
	std::string Narrow(const FString& String)
	{
		return std::string(TCHAR_TO_UTF8(*String));
	}

	// Quotes each element and follows it with a space inside braces, so empty elements stay
	// visible: two elements "" and "a" print as {"" "a" }.
	std::string Narrow(const TArray<FString>& Strings)
	{
		std::string Result = "{";
		for (const FString& String : Strings)
		{
			Result += "\"" + Narrow(String) + "\" ";
		}
		return Result + "}";
	}
}

TEST(Strings, PrintfFollowsTheEngineFormatRules)
{
	const FString Name = TEXT("Stage");
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Each row formats while the table is built. Flags follow C printf: %8s right-aligns, %-8s
	// left-aligns, %.2s cuts to two characters, %*d reads width 4 from the arguments before the
	// value 7, and %05.1f pads "3.1" with zeros to five characters. 2.675f prints as 2.67 because
	// the float stored is just below 2.675. %c takes TCHAR and char alike, and %d prints true as
	// 1.
	const FCase Cases[] = {
		{FString::Printf(TEXT("%s|%s"), TEXT("wide"), *Name), TEXT("wide|Stage")},
		{FString::Printf(TEXT("%s"), TEXT("Caf\u00E9 \U0001F3AC")), TEXT("Caf\u00E9 \U0001F3AC")},
		{FString::Printf(TEXT("[%8s][%-8s][%.2s]"), TEXT("ab"), TEXT("cd"), TEXT("efgh")), TEXT("[      ab][cd      ][ef]")},
		{FString::Printf(TEXT("%.17g"), 0.1), TEXT("0.10000000000000001")},
		{FString::Printf(TEXT("[%5d]"), 42), TEXT("[   42]")},
		{FString::Printf(TEXT("[%-5d]|"), 42), TEXT("[42   ]|")},
		{FString::Printf(TEXT("[%*d]"), 4, 7), TEXT("[   7]")},
		{FString::Printf(TEXT("%05.1f"), 3.14159), TEXT("003.1")},
		{FString::Printf(TEXT("%.2f %f"), 2.675f, 0.5), TEXT("2.67 0.500000")},
		{FString::Printf(TEXT("%x %X %08x"), 255, 255, 0xBEEF), TEXT("ff FF 0000beef")},
		{FString::Printf(TEXT("%c%c%c"), TEXT('A'), (TCHAR)0x00E9, 'z'), TEXT("A\u00E9z")},
		{FString::Printf(TEXT("%lld"), (int64)-9007199254740993LL), TEXT("-9007199254740993")},
		{FString::Printf(TEXT("%llu"), (uint64)18446744073709551615ULL), TEXT("18446744073709551615")},
		{FString::Printf(TEXT("%i %u %d"), -7, 4000000000u, true), TEXT("-7 4000000000 1")},
		{FString::Printf(TEXT("%+d|% d|%+.1f"), 5, 5, 2.25), TEXT("+5| 5|+2.2")},
		{FString::Printf(TEXT("100%%")), TEXT("100%")},
		{FString::Printf(TEXT("%e %E"), 12345.678, 0.00025), TEXT("1.234568e+04 2.500000E-04")},
		{FString::Printf(TEXT("%g %g %g"), 0.0001, 1e20, 100.0), TEXT("0.0001 1e+20 100")},
	};
	for (const FCase& Case : Cases)
	{
		// Equals with CaseSensitive is used because FString's == ignores case and would hide a
		// wrongly cased result.
		EXPECT_TRUE(Case.Actual.Equals(Case.Expected, ESearchCase::CaseSensitive)) << Narrow(Case.Actual) << " != " << Narrow(Case.Expected);
	}

	// Output longer than any fixed scratch buffer arrives whole.
	const FString Long = FString::Printf(TEXT("%.400f|%s"), 1.0, *FString::ChrN(1000, 'x'));
	// "%.400f" of 1.0 is "1." and 400 zeros, then '|' and 1000 'x': 2 + 400 + 1 + 1000 = 1403
	// characters.
	EXPECT_EQ(Long.Len(), 2 + 400 + 1 + 1000);
	EXPECT_TRUE(Long.EndsWith(TEXT("0|") + FString::ChrN(1000, 'x')));
}

TEST(Strings, CaseRulesOfStringsNamesAndMapKeys)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		bool bEqualIgnoringCase;
	};
	// bEqualIgnoringCase drives FString ==, Equals with IgnoreCase, FName equality and, for equal
	// pairs, matching hashes, so all four must fold case alike. Equals without a case argument is
	// checked against Strcmp instead, as it is case-sensitive.
	const FCase Cases[] = {
		{TEXT("Camera"), TEXT("cAMERA"), true},
		{TEXT("Camera"), TEXT("Camera1"), false},
		{TEXT(""), TEXT(""), true},
		// Only ASCII letters fold, as in the engine: accented capitals stay distinct.
		{TEXT("\u00C9t\u00E9"), TEXT("\u00E9t\u00E9"), false},
	};
	for (const FCase& Case : Cases)
	{
		const FString A = Case.A;
		const FString B = Case.B;
		EXPECT_EQ(A == B, Case.bEqualIgnoringCase) << Narrow(A) << " vs " << Narrow(B);
		EXPECT_EQ(A.Equals(B, ESearchCase::IgnoreCase), Case.bEqualIgnoringCase);
		EXPECT_EQ(A.Equals(B), FCString::Strcmp(Case.A, Case.B) == 0) << "Equals is case-sensitive by default";
		EXPECT_EQ(FName(Case.A) == FName(Case.B), Case.bEqualIgnoringCase);
		if (Case.bEqualIgnoringCase)
		{
			// Strings that compare equal must hash equally, or a hashed container keyed on them
			// would keep "Camera" and "cAMERA" apart.
			EXPECT_EQ(GetTypeHash(A), GetTypeHash(B));
			EXPECT_EQ(GetTypeHash(FName(Case.A)), GetTypeHash(FName(Case.B)));
		}
	}
	// Ignoring case, "apple" sorts before "Banana"; case-sensitively 'B' comes before 'a' in
	// character order, so "apple" sorts after it.
	EXPECT_LT(FString(TEXT("apple")).Compare(TEXT("Banana"), ESearchCase::IgnoreCase), 0);
	EXPECT_GT(FString(TEXT("apple")).Compare(TEXT("Banana")), 0) << "case-sensitive order puts capitals first";

	TMap<FName, int32> ByName;
	ByName.Add(FName(TEXT("LensFile")), 1);
	// FName keys ignore case, so this Add replaces the value under the existing key: one entry,
	// value 2, still spelled as first added.
	ByName.Add(FName(TEXT("LENSFILE")), 2);
	ASSERT_EQ(ByName.Num(), 1);
	EXPECT_EQ(ByName.FindRef(FName(TEXT("lensfile"))), 2);
	EXPECT_EQ(ByName.begin()->Key.ToString(), TEXT("LensFile"));
}

TEST(Strings, ParseIntoArrayCullRules)
{
	struct FCase
	{
		const TCHAR* Source;
		const TCHAR* Delimiter;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// Without culling each delimiter marks a boundary, so ",a,,b," yields five pieces, the first
	// and last empty; with culling only "a" and "b" remain. An empty source yields nothing either
	// way, a multi-character delimiter is matched whole, leaving the lone ':' in "b:c", and an
	// empty delimiter yields no pieces.
	const FCase Cases[] = {
		{TEXT(",a,,b,"), TEXT(","), true, {TEXT("a"), TEXT("b")}},
		{TEXT(",a,,b,"), TEXT(","), false, {TEXT(""), TEXT("a"), TEXT(""), TEXT("b"), TEXT("")}},
		{TEXT(","), TEXT(","), true, {}},
		{TEXT(","), TEXT(","), false, {TEXT(""), TEXT("")}},
		{TEXT(""), TEXT(","), false, {}},
		{TEXT("a"), TEXT(","), true, {TEXT("a")}},
		{TEXT("a::b:c"), TEXT("::"), true, {TEXT("a"), TEXT("b:c")}},
		// The delimiter matches case-sensitively, unlike most of FString.
		{TEXT("aXbxc"), TEXT("x"), true, {TEXT("aXb"), TEXT("c")}},
		{TEXT("a,b"), TEXT(""), false, {}},
	};
	for (const FCase& Case : Cases)
	{
		// Seeded with a stale entry to show the array is emptied before filling; the returned
		// count must equal Num.
		TArray<FString> Parts = {TEXT("stale")};
		const int32 Count = FString(Case.Source).ParseIntoArray(Parts, Case.Delimiter, Case.bCullEmpty);
		EXPECT_EQ(Count, Parts.Num());
		EXPECT_EQ(Parts, Case.Expected) << Narrow(Case.Source) << " by '" << Narrow(Case.Delimiter) << "' cull=" << Case.bCullEmpty << ": " << Narrow(Parts);
	}

	TArray<FString> Lines;
	// "\r\n", "\n" and a lone "\r" each end a line; culling, the default, drops the empty line
	// between b and c, and passing false keeps it.
	FString(TEXT("a\r\nb\n\nc\r")).ParseIntoArrayLines(Lines);
	EXPECT_EQ(Lines, (TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}));
	FString(TEXT("a\r\nb\n\nc")).ParseIntoArrayLines(Lines, false);
	EXPECT_EQ(Lines, (TArray<FString>{TEXT("a"), TEXT("b"), TEXT(""), TEXT("c")}));
	TArray<FString> Words;
	// Spaces and tabs split as well as the extra ';', and empty pieces between adjacent separators
	// are dropped.
	FString(TEXT(" one\ttwo ;three ")).ParseIntoArrayWS(Words, TEXT(";"));
	EXPECT_EQ(Words, (TArray<FString>{TEXT("one"), TEXT("two"), TEXT("three")}));
}

TEST(Strings, SplitAtFirstOrLastMatch)
{
	const FString Path = TEXT("Take.Shot.Final");
	FString Left, Right;
	// By default Split searches from the start ignoring case and cuts around the first match,
	// leaving the separator out of both halves.
	ASSERT_TRUE(Path.Split(TEXT("."), &Left, &Right));
	EXPECT_EQ(Left, TEXT("Take"));
	EXPECT_EQ(Right, TEXT("Shot.Final"));
	ASSERT_TRUE(Path.Split(TEXT("."), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(Left, TEXT("Take.Shot"));
	EXPECT_EQ(Right, TEXT("Final"));
	// The default IgnoreCase lets "shot" match "Shot"; a null Right output is allowed when only
	// the left half is wanted.
	ASSERT_TRUE(Path.Split(TEXT("shot"), &Left, nullptr));
	EXPECT_EQ(Left, TEXT("Take."));
	EXPECT_FALSE(Path.Split(TEXT("shot"), &Left, &Right, ESearchCase::CaseSensitive));

	FString Untouched = TEXT("keep");
	// When nothing matches, Split returns false and leaves its outputs as they were.
	EXPECT_FALSE(Path.Split(TEXT("/"), &Untouched, nullptr));
	EXPECT_EQ(Untouched, TEXT("keep"));

	// Splitting a string into itself must read the whole source first.
	FString InPlace = TEXT("key=value");
	// Left and the source are the same string; getting "value" on the right shows the source was
	// read in full before "key" was written over it.
	ASSERT_TRUE(InPlace.Split(TEXT("="), &InPlace, &Right));
	EXPECT_EQ(InPlace, TEXT("key"));
	EXPECT_EQ(Right, TEXT("value"));
}

TEST(Strings, FindWithDirectionCaseAndStartPosition)
{
	struct FCase
	{
		const TCHAR* SubStr;
		ESearchCase::Type SearchCase;
		ESearchDir::Type SearchDir;
		int32 StartPosition;
		int32 Expected;
	};
	const FString Haystack = TEXT("abcABCabc");
	// INDEX_NONE searches the whole string. From the start, position 1 skips the match at 0,
	// giving 3 ignoring case or 6 case-sensitively. From the end at 8, the match at 6 would end at
	// 9, so the search falls back to 3 ignoring case or 0 case-sensitively; at 2 no
	// three-character match fits. Starting at the length 9 finds nothing, and empty search text
	// matches at 0.
	const FCase Cases[] = {
		{TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 3},
		{TEXT("abc"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1, 6},
		{TEXT("ABC"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 3},
		{TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 6},
		// From the end, a match has to finish at or before the start position.
		{TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 8, 3},
		{TEXT("abc"), ESearchCase::CaseSensitive, ESearchDir::FromEnd, 8, 0},
		{TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 2, INDEX_NONE},
		{TEXT("c"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 9, INDEX_NONE},
		{TEXT("xyz"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT(""), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Haystack.Find(Case.SubStr, Case.SearchCase, Case.SearchDir, Case.StartPosition), Case.Expected)
			<< Narrow(Case.SubStr) << " case=" << Case.SearchCase << " dir=" << Case.SearchDir << " start=" << Case.StartPosition;
	}

	EXPECT_TRUE(Haystack.Contains(TEXT("CAB")));
	EXPECT_FALSE(Haystack.Contains(TEXT("cab"), ESearchCase::CaseSensitive));
	// StartsWith and EndsWith ignore case by default, and text longer than the string never
	// matches.
	EXPECT_TRUE(Haystack.StartsWith(TEXT("ABCa")));
	EXPECT_FALSE(Haystack.StartsWith(TEXT("ABC"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Haystack.StartsWith(TEXT(""))) << "an empty prefix does not count as a match";
	EXPECT_TRUE(Haystack.EndsWith(TEXT("CABC")));
	EXPECT_FALSE(Haystack.EndsWith(TEXT("xabcABCabc")));
}

TEST(Strings, PiecesClampOutOfRangeCounts)
{
	const FString Word = TEXT("abc");
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Out-of-range counts are clamped, not rejected: negative counts give empty strings, oversized
	// ones the whole string. Mid(-1, 2) covers positions -1 and 0, so clamping the start to 0
	// leaves "a"; Mid(5, 2) starts past the end and gives empty.
	const FCase Cases[] = {
		{Word.Left(2), TEXT("ab")},
		{Word.Left(-1), TEXT("")},
		{Word.Left(99), TEXT("abc")},
		{Word.Right(2), TEXT("bc")},
		{Word.Right(-2), TEXT("")},
		{Word.Right(99), TEXT("abc")},
		{Word.LeftChop(1), TEXT("ab")},
		{Word.LeftChop(5), TEXT("")},
		{Word.RightChop(1), TEXT("bc")},
		{Word.RightChop(9), TEXT("")},
		{Word.Mid(1), TEXT("bc")},
		{Word.Mid(1, 1), TEXT("b")},
		{Word.Mid(-1, 2), TEXT("a")},
		{Word.Mid(5, 2), TEXT("")},
		{Word.Mid(1, -1), TEXT("")},
		{FString().Mid(0, 3), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Actual.Equals(Case.Expected, ESearchCase::CaseSensitive)) << Narrow(Case.Actual) << " != " << Narrow(Case.Expected);
	}
}

TEST(Strings, NumbersInAndOut)
{
	struct FSanitizeCase
	{
		double Value;
		int32 MinFractionalDigits;
		const TCHAR* Expected;
	};
	// SanitizeFloat keeps at most six fractional digits, trims trailing zeros and pads back to
	// MinFractionalDigits: 1/3 gives "0.333333", 1.5 with 3 gives "1.500", and 1e-7 rounds to
	// "0.0". Negative zero loses its sign, and with 0 digits a whole number gets no point ("2").
	const FSanitizeCase SanitizeCases[] = {
		{1.0, 1, TEXT("1.0")},
		{0.25, 1, TEXT("0.25")},
		{-3.0, 1, TEXT("-3.0")},
		{0.1, 1, TEXT("0.1")},
		{-0.0, 1, TEXT("0.0")},
		{1e-7, 1, TEXT("0.0")},
		{123456.789, 1, TEXT("123456.789")},
		{1.0 / 3.0, 1, TEXT("0.333333")},
		{2.0, 0, TEXT("2")},
		{1.5, 0, TEXT("1.5")},
		{1.5, 3, TEXT("1.500")},
		{1.5, 8, TEXT("1.50000000")},
	};
	for (const FSanitizeCase& Case : SanitizeCases)
	{
		EXPECT_EQ(FString::SanitizeFloat(Case.Value, Case.MinFractionalDigits), Case.Expected) << Case.Value << " min " << Case.MinFractionalDigits;
	}
	EXPECT_EQ(FString::SanitizeFloat(0.1f), TEXT("0.1")) << "a float widened to double still reads as its six-digit text";

	struct FNumericCase
	{
		const TCHAR* Text;
		bool bNumeric;
	};
	// IsNumeric accepts an optional sign, digits and at most one '.', even a leading one as in
	// "+.5"; exponents, spaces, hex prefixes and the empty string are rejected.
	const FNumericCase NumericCases[] = {
		{TEXT("123"), true},
		{TEXT("-1.5"), true},
		{TEXT("+.5"), true},
		{TEXT("1e5"), false},
		{TEXT(""), false},
		{TEXT("1.2.3"), false},
		{TEXT(" 1"), false},
		{TEXT("0x10"), false},
	};
	for (const FNumericCase& Case : NumericCases)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << Narrow(Case.Text);
	}

	// Writing the smallest int32 as -2147483647 - 1 avoids the literal 2147483648, which does not
	// fit in int.
	EXPECT_EQ(FString::FromInt(-2147483647 - 1), TEXT("-2147483648"));
	// Atoi skips leading whitespace and stops at the first non-digit, so " 42abc" gives 42; Atod
	// reads exponents, unlike IsNumeric.
	EXPECT_EQ(FCString::Atoi(TEXT(" 42abc")), 42);
	EXPECT_DOUBLE_EQ(FCString::Atod(TEXT("-2.5e3")), -2500.0);
}

TEST(Strings, EditingHelpers)
{
	EXPECT_EQ(FString::Join(TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}, TEXT(", ")), TEXT("a, b, c"));
	EXPECT_EQ(FString::Join(TArray<FString>{}, TEXT(", ")), TEXT(""));

	const FString Mixed = TEXT("Take 7 \u00E9");
	// Case mapping touches only ASCII letters; the accented letter comes out unchanged in both
	// directions.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Mixed.ToUpper()), "TAKE 7 \xC3\xA9");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Mixed.ToLower()), "take 7 \xC3\xA9");
	EXPECT_TRUE(FString(TEXT(" \t pad \r\n")).TrimStartAndEnd().Equals(TEXT("pad")));
	EXPECT_TRUE(FString(TEXT(" \t ")).TrimStartAndEnd().IsEmpty());

	const FString Source = TEXT("Cam_cam_CAM");
	// Replace ignores case by default, so all three spellings change; with CaseSensitive only the
	// lower-case one does.
	EXPECT_TRUE(Source.Replace(TEXT("cam"), TEXT("Lens")).Equals(TEXT("Lens_Lens_Lens")));
	EXPECT_TRUE(Source.Replace(TEXT("cam"), TEXT("x"), ESearchCase::CaseSensitive).Equals(TEXT("Cam_x_CAM")));
	EXPECT_TRUE(Source.Replace(TEXT(""), TEXT("x")).Equals(Source)) << "an empty search text changes nothing";
	FString Growing = TEXT("aa");
	// ReplaceInline returns the number of replacements and resumes after each inserted text, so
	// "aa" becomes "aaaa" instead of growing without end.
	EXPECT_EQ(Growing.ReplaceInline(TEXT("a"), TEXT("aa")), 2) << "replacements are not searched again";
	EXPECT_TRUE(Growing.Equals(TEXT("aaaa")));

	// Dereferencing an empty FString still yields a terminated string that C-string functions can
	// take.
	EXPECT_EQ(FCString::Strlen(*FString()), 0) << "operator* of an empty string is an empty C string";
	EXPECT_EQ(*FString(TEXT("x")), FString(TEXT("x")));
}

TEST(Strings, Utf8RoundTripsEveryCharacter)
{
	// Latin, CJK and a character outside the BMP (a surrogate pair in TCHAR).
	const FString Original = TEXT("Caf\u00E9 \u65E5\u672C \U0001F3AC!");
	const char* ExpectedUtf8 = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAC!";
	// "Caf" and the accented letter make 4, then a space, two CJK characters, a space, two units
	// for the clapper and '!': 4 + 1 + 2 + 1 + 2 + 1 = 11.
	ASSERT_EQ(Original.Len(), 11) << "the clapper is two UTF-16 units";

	// Length counts UTF-8 bytes, not characters, so it is compared with strlen of the expected
	// text.
	const FTCHARToUTF8 Utf8(*Original);
	EXPECT_EQ(Utf8.Length(), (int32)strlen(ExpectedUtf8));
	EXPECT_STREQ(Utf8.Get(), ExpectedUtf8);

	const FString Back(UTF8_TO_TCHAR(ExpectedUtf8));
	EXPECT_TRUE(Back.Equals(Original, ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString::Printf(TEXT("[%s]"), UTF8_TO_TCHAR(ExpectedUtf8)).Equals(TEXT("[") + Original + TEXT("]"), ESearchCase::CaseSensitive));
	// Length here is in TCHARs and so matches Len, the clapper still counting two; FString(Length,
	// Get) builds from a pointer and count.
	const FUTF8ToTCHAR Wide(ExpectedUtf8);
	EXPECT_EQ(Wide.Length(), Original.Len());
	EXPECT_TRUE(FString(Wide.Length(), Wide.Get()).Equals(Original, ESearchCase::CaseSensitive));

	// Longer than the converter's inline buffer.
	const FString Long = FString::ChrN(300, 0x00E9);
	const FTCHARToUTF8 LongUtf8(*Long);
	// Each of the 300 characters takes two UTF-8 bytes, giving 600.
	EXPECT_EQ(LongUtf8.Length(), 600);
	EXPECT_TRUE(FString(UTF8_TO_TCHAR(LongUtf8.Get())).Equals(Long, ESearchCase::CaseSensitive));

	// Only part of a source, by length.
	EXPECT_STREQ(FTCHARToUTF8(*Original, 3).Get(), "Caf");
	// A null source gives a null result rather than an empty string.
	EXPECT_EQ(FUTF8ToTCHAR(nullptr).Get(), nullptr);
}

TEST(Strings, MalformedTextBecomesQuestionMarks)
{
	struct FUtf8Case
	{
		const char* Utf8;
		const TCHAR* Expected;
	};
	// Each byte that cannot form part of a valid sequence becomes one '?', so a cut-off sequence
	// yields one '?' per byte present, and valid text after it still decodes.
	const FUtf8Case Utf8Cases[] = {
		{"\xFFok", TEXT("?ok")},
		{"a\xE6\x97", TEXT("a??")},
		{"\xC0\xAF", TEXT("??")},
		{"\xED\xA0\x80x", TEXT("???x")},
		{"\xF4\x90\x80\x80", TEXT("????")},
	};
	for (const FUtf8Case& Case : Utf8Cases)
	{
		EXPECT_TRUE(FString(UTF8_TO_TCHAR(Case.Utf8)).Equals(Case.Expected, ESearchCase::CaseSensitive)) << Narrow(FString(UTF8_TO_TCHAR(Case.Utf8)));
	}

	// Unpaired surrogates cannot be encoded in UTF-8; each becomes one '?' while the letters
	// around them survive.
	const TCHAR LoneSurrogates[] = {'a', 0xD83C, 'b', 0xDFAC, 0};
	EXPECT_STREQ(TCHAR_TO_UTF8(LoneSurrogates), "a?b?");

	struct FAnsiCase
	{
		const TCHAR* Text;
		const char* Expected;
	};
	// ANSI conversion keeps ASCII and turns each TCHAR outside it into '?', so a surrogate pair
	// gives two.
	const FAnsiCase AnsiCases[] = {
		{TEXT("\u00E9"), "?"},
		{TEXT("plain ASCII ~"), "plain ASCII ~"},
		{TEXT("a\U0001F3ACb"), "a??b"},
		{TEXT("\u00C5ngstr\u00F6m"), "?ngstr?m"},
	};
	for (const FAnsiCase& Case : AnsiCases)
	{
		EXPECT_STREQ(TCHAR_TO_ANSI(Case.Text), Case.Expected);
	}
	const FString FromAnsi(ANSI_TO_TCHAR("caf\xE9!"));
	EXPECT_EQ(FromAnsi, TEXT("caf?!")) << "a byte without an ANSI meaning becomes ?";
	// With a length, StringCast converts only the first 3 characters and terminates the result.
	EXPECT_STREQ(StringCast<ANSICHAR>(TEXT("abcdef"), 3).Get(), "abc");
}

TEST(Strings, FormatFillsPlaceholdersByPosition)
{
	struct FCase
	{
		const TCHAR* Format;
		FString Expected;
	};
	// Arguments are read by index: {0} is the path, {1} the empty string, {2} is 42 and {3} is -7.
	const FStringFormatOrderedArguments Arguments = {FString(TEXT("/a b/c.py")), TEXT(""), 42, -7};
	// "{2}{3}{2}" gives "42", "-7", "42". A placeholder whose index is past the last argument,
	// that has no number or no closing brace is copied as it is, and a backtick before a brace
	// escapes it, so "`{0`}" prints a literal "{0}".
	const FCase Cases[] = {
		{TEXT("py \"{0}\" {1}"), TEXT("py \"/a b/c.py\" ")},
		{TEXT("{2}{3}{2}"), TEXT("42-742")},
		{TEXT("{4} {x} {} {0"), TEXT("{4} {x} {} {0")},
		{TEXT("`{0`} {0}"), TEXT("{0} /a b/c.py")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Narrow(FString::Format(Case.Format, Arguments)), Narrow(Case.Expected)) << Narrow(Case.Format);
	}
}
