/*
 * Checks FText as a value type, how it compares and collates, how localised literals keep their
 * namespace and key, how Format, Join and FTextBuilder build display strings, how numbers are
 * grouped and rounded, and how text exported to a string reads back. Each check on what a text
 * shows goes through ExpectShows, which compares case-sensitively and prints both strings as UTF-8
 * on failure. CultureDecidesSeparators changes the process-wide current culture, so FScopedCulture
 * restores it however that test ends. The other tests expect English separators, and that test's
 * first check requires the current culture to be "en".
 */
#include "CoreMinimal.h"
#include "Internationalization/Culture.h"
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

// LOCTEXT reads this macro for its namespace, so the LOCTEXT case in
// LocalisedLiteralsKeepNamespaceAndKey expects exactly this string as its namespace; it is
// undefined at the end of the file.
#define LOCTEXT_NAMESPACE "NorvoTextTests"

namespace
{
	std::string Narrow(const FText& Text)
	{
		// TCHAR_TO_UTF8 yields a buffer that lives only until the end of the full expression, so
		// the bytes are copied into a std::string before it goes away.
		return std::string(TCHAR_TO_UTF8(*Text.ToString()));
	}

	/** Display strings must match exactly, case included. */
	void ExpectShows(const FText& Text, const TCHAR* Expected)
	{
		// FString::Equals ignores case unless told otherwise, so the search case is given
		// explicitly here.
		EXPECT_TRUE(Text.ToString().Equals(Expected, ESearchCase::CaseSensitive)) << "shows \"" << Narrow(Text) << "\", expected \"" << TCHAR_TO_UTF8(Expected) << "\"";
	}

	/** Puts the current culture back however a test ends. */
	struct FScopedCulture
	{
		// Captured when the guard is constructed, so the guard must be declared before the test
		// changes the culture; the destructor also runs when an ASSERT returns early.
		FString Previous = FInternationalization::Get().GetCurrentCulture()->GetName();
		~FScopedCulture() { FInternationalization::Get().SetCurrentCulture(Previous); }
	};
}

// Reflected properties store FText by value and compare it.
static_assert(std::is_default_constructible<FText>::value && std::is_copy_constructible<FText>::value && std::is_copy_assignable<FText>::value, "FText is a value type");

TEST(Text, ValueSemanticsAndComparison)
{
	// A default-constructed text is empty and is the same text as the shared empty one.
	const FText Empty;
	EXPECT_TRUE(Empty.IsEmpty());
	EXPECT_TRUE(Empty.IdenticalTo(FText::GetEmpty()));
	// The no-break space U+00A0 counts as whitespace, not only ASCII space and tab.
	EXPECT_TRUE(FText::FromString(TEXT(" \t\u00A0")).IsEmptyOrWhitespace());
	EXPECT_FALSE(FText::FromString(TEXT(" x ")).IsEmptyOrWhitespace());

	const FText Original = FText::FromString(TEXT("Camera A"));
	FText Copy = Original;
	// IdenticalTo compares what the texts share, not their strings, so a copy is identical to its
	// source.
	EXPECT_TRUE(Copy.IdenticalTo(Original)) << "copies share their text";
	Copy = FText::FromName(FName(TEXT("Camera B")));
	ExpectShows(Copy, TEXT("Camera B"));
	ExpectShows(Original, TEXT("Camera A"));
	// Two texts made from the same string are not identical by default, but are under
	// LexicalCompareInvariants, which compares their strings.
	EXPECT_FALSE(FText::FromString(TEXT("Camera A")).IdenticalTo(Original)) << "separately made texts are not the same text";
	EXPECT_TRUE(FText::FromString(TEXT("Camera A")).IdenticalTo(Original, ETextIdenticalModeFlags::LexicalCompareInvariants));

	// EqualTo compares the display strings with case; EqualToCaseIgnored drops case.
	EXPECT_TRUE(Original.EqualTo(FText::FromString(TEXT("Camera A"))));
	EXPECT_FALSE(Original.EqualTo(FText::FromString(TEXT("camera a"))));
	EXPECT_TRUE(Original.EqualToCaseIgnored(FText::FromString(TEXT("camera a"))));

	// Collation: letters first, case only breaks ties (lower case first).
	auto Order = [](const TCHAR* A, const TCHAR* B) { return FText::FromString(A).CompareTo(FText::FromString(B)); };
	// Worked order: "apple" comes before "Banana" because a precedes b whatever the case; "a"
	// before "A" because only case differs; "Take" before "take 2" because the shorter prefix
	// comes first.
	EXPECT_LT(Order(TEXT("apple"), TEXT("Banana")), 0);
	EXPECT_LT(Order(TEXT("a"), TEXT("A")), 0);
	EXPECT_LT(Order(TEXT("A"), TEXT("b")), 0);
	EXPECT_LT(Order(TEXT("Take"), TEXT("take 2")), 0);
	EXPECT_EQ(Order(TEXT("Same"), TEXT("Same")), 0);
	EXPECT_EQ(FText::FromString(TEXT("Same")).CompareToCaseIgnored(FText::FromString(TEXT("sAME"))), 0);

	// Display text changes case for every letter, not only ASCII.
	ExpectShows(FText::FromString(TEXT("caf\u00E9")).ToUpper(), TEXT("CAF\u00C9"));
	// Spaces and tabs are trimmed from both ends; the inner space stays.
	ExpectShows(FText::TrimPrecedingAndTrailing(FText::FromString(TEXT("  padded \t"))), TEXT("padded"));
}

TEST(Text, LocalisedLiteralsKeepNamespaceAndKey)
{
	struct FCase
	{
		FText Text;
		const TCHAR* Namespace;
		const TCHAR* Key;
		const TCHAR* Source;
	};
	// LOCTEXT takes its namespace from LOCTEXT_NAMESPACE while NSLOCTEXT names it; each case
	// expects the text to show its source string.
	const FCase Cases[] = {
		{LOCTEXT("ConnectButton", "Connect"), TEXT("NorvoTextTests"), TEXT("ConnectButton"), TEXT("Connect")},
		{NSLOCTEXT("NorvoStage", "StageTitle", "Stage \u00E9"), TEXT("NorvoStage"), TEXT("StageTitle"), TEXT("Stage \u00E9")},
	};
	for (const FCase& Case : Cases)
	{
		ExpectShows(Case.Text, Case.Source);
		// Asserted before GetValue is read, so an unset namespace stops this test instead of
		// reading an empty optional.
		ASSERT_TRUE(FTextInspector::GetNamespace(Case.Text).IsSet());
		EXPECT_TRUE(FTextInspector::GetNamespace(Case.Text).GetValue().Equals(Case.Namespace, ESearchCase::CaseSensitive));
		EXPECT_TRUE(FTextInspector::GetKey(Case.Text).GetValue().Equals(Case.Key, ESearchCase::CaseSensitive));
		EXPECT_TRUE(FTextInspector::GetSourceString(Case.Text)->Equals(Case.Source, ESearchCase::CaseSensitive));
		// Literals are gathered for localisation and are not culture-invariant; INVTEXT and
		// FromString texts below are the opposite on gathering.
		EXPECT_TRUE(Case.Text.ShouldGatherForLocalization());
		EXPECT_FALSE(Case.Text.IsCultureInvariant());
	}

	const FText Copy = Cases[0].Text;
	EXPECT_EQ(FTextInspector::GetKey(Copy).GetValue(), TEXT("ConnectButton")) << "a copy keeps the key";
	// A freshly made LOCTEXT with the same key is identical to the copy only under DeepCompare,
	// since it is a separate text.
	EXPECT_TRUE(LOCTEXT("ConnectButton", "Connect").IdenticalTo(Copy, ETextIdenticalModeFlags::DeepCompare));

	const FText Invariant = INVTEXT("30 fps");
	ExpectShows(Invariant, TEXT("30 fps"));
	EXPECT_TRUE(Invariant.IsCultureInvariant());
	EXPECT_FALSE(FTextInspector::GetNamespace(Invariant).IsSet());
	EXPECT_FALSE(Invariant.ShouldGatherForLocalization());
	EXPECT_TRUE(FText::FromString(TEXT("typed")).IsInitializedFromString());
	EXPECT_FALSE(FText::FromString(TEXT("typed")).ShouldGatherForLocalization());
	// AsCultureInvariant turns a localised literal into an invariant text.
	EXPECT_TRUE(FText::AsCultureInvariant(Cases[0].Text).IsCultureInvariant());
}

TEST(Text, FormatOrderedArguments)
{
	const FText Cameras = FText::FromString(TEXT("cameras"));
	struct FCase
	{
		FText Actual;
		const TCHAR* Expected;
	};
	// Worked cases: 1234 is grouped as "1,234"; arguments may repeat and reorder; the missing {3}
	// is left as written; `{ and `} give literal braces and `` one backtick, while {} and an
	// unclosed {x stay; 30000/1001 = 29.97002… rounds to three fractional digits and drops
	// trailing zeros to "29.97"; the full uint64 maximum is grouped; a gender argument shows
	// nothing.
	const FCase Cases[] = {
		{FText::Format(LOCTEXT("Count", "{0} of {1} {2}"), 3, 1234, Cameras), TEXT("3 of 1,234 cameras")},
		{FText::Format(INVTEXT("{1}{0}{1}"), INVTEXT("-"), INVTEXT("|")), TEXT("|-|")},
		{FText::Format(INVTEXT("{0} and {3}"), 1), TEXT("1 and {3}")},
		{FText::Format(INVTEXT("`{0`} is {0}, `` stays, {} and {x"), 7), TEXT("{0} is 7, ` stays, {} and {x")},
		{FText::Format(INVTEXT("{0} fps"), 30000.0 / 1001.0), TEXT("29.97 fps")},
		{FText::Format(INVTEXT("{0}|{1}|{2}"), -1234567.891, 0.5f, (uint64)18446744073709551615ULL), TEXT("-1,234,567.891|0.5|18,446,744,073,709,551,615")},
		{FText::Format(INVTEXT("[{0}]"), ETextGender::Feminine), TEXT("[]")},
		{FText::Format(INVTEXT("no arguments")), TEXT("no arguments")},
	};
	for (const FCase& Case : Cases)
	{
		ExpectShows(Case.Actual, Case.Expected);
	}

	// Ordered arguments take their index from the order of Add: "Lens" is {0}, 42 is {1}.
	FFormatOrderedArguments Arguments;
	Arguments.Add(FText::FromString(TEXT("Lens")));
	Arguments.Add(42);
	ExpectShows(FText::Format(INVTEXT("{0}: {1}"), Arguments), TEXT("Lens: 42"));

	const FText Formatted = FText::Format(LOCTEXT("Status", "Status: {0}"), LOCTEXT("Ready", "Ready"));
	// BuildSourceString formats the source strings of pattern and arguments; the result carries no
	// key of its own.
	EXPECT_EQ(Formatted.BuildSourceString(), TEXT("Status: Ready"));
	EXPECT_FALSE(FTextInspector::GetKey(Formatted).IsSet()) << "a formatted text is not a localised literal itself";
}

TEST(Text, FormatNamedArguments)
{
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Name"), FText::FromString(TEXT("Cam A")));
	Arguments.Add(TEXT("Takes"), 1200);
	// Named arguments format like ordered ones: 1200 becomes "1,200" and the unknown {Missing} is
	// left as written.
	ExpectShows(FText::Format(LOCTEXT("Summary", "{Name} has {Takes} takes{Missing}"), Arguments), TEXT("Cam A has 1,200 takes{Missing}"));
	// FormatNamed takes name and value pairs; 23.976023976 rounds to three fractional digits,
	// "23.976", and AsPercent(0.5) shows "50%".
	ExpectShows(FText::FormatNamed(INVTEXT("{Rate} at {Scale}"), TEXT("Rate"), 23.976023976, TEXT("Scale"), FText::AsPercent(0.5)), TEXT("23.976 at 50%"));

	TArray<FString> Names;
	// Names come once each in order of first appearance, escaped `{C`} is skipped, and a
	// positional {0} is listed as the name "0".
	FTextFormat(INVTEXT("{B} {A} {B} `{C`} {0}")).GetFormatArgumentNames(Names);
	EXPECT_EQ(Names, (TArray<FString>{TEXT("B"), TEXT("A"), TEXT("0")}));

	ExpectShows(FText::Join(INVTEXT(", "), TArray<FText>{INVTEXT("a"), INVTEXT("b"), INVTEXT("c")}), TEXT("a, b, c"));
	// Join accepts a mix of numbers and texts; numbers are formatted as AsNumber would, so 1000
	// shows "1,000".
	ExpectShows(FText::Join(INVTEXT(" / "), 1000, INVTEXT("x"), 2.5), TEXT("1,000 / x / 2.5"));

	// Indent puts four spaces before each following line until Unindent; lines are joined with
	// "\n" and the last line has no trailing newline.
	FTextBuilder Builder;
	Builder.AppendLine(LOCTEXT("Header", "Devices"));
	Builder.Indent();
	Builder.AppendLineFormat(INVTEXT("{0}: {1}"), INVTEXT("Tracker"), 2);
	Builder.Unindent();
	Builder.AppendLine(FString(TEXT("End")));
	ExpectShows(Builder.ToText(), TEXT("Devices\n    Tracker: 2\nEnd"));
}

TEST(Text, AsNumberGroupsAndRounds)
{
	struct FCase
	{
		FText Actual;
		const TCHAR* Expected;
	};
	// TwoDigits and WholeNumbers keep the default rounding, which rounds halves to even;
	// AwayFromZero rounds halves outward; Padded forces three integral digits, two fractional
	// digits and a sign.
	const FNumberFormattingOptions TwoDigits = FNumberFormattingOptions().SetMaximumFractionalDigits(2);
	const FNumberFormattingOptions WholeNumbers = FNumberFormattingOptions().SetMaximumFractionalDigits(0);
	const FNumberFormattingOptions AwayFromZero = FNumberFormattingOptions().SetMaximumFractionalDigits(0).SetRoundingMode(HalfFromZero);
	const FNumberFormattingOptions Padded = FNumberFormattingOptions().SetMinimumIntegralDigits(3).SetMinimumFractionalDigits(2).SetAlwaysSign(true);
	// Worked cases: the default keeps up to three fractional digits, so 1234.5678 is "1,234.568";
	// 0.9996 rounds to 1.000 and shows "1"; 999.9999 rounds to 1000 and is grouped after rounding;
	// -0.0001 rounds to zero and shows no minus sign; with halves to even 0.125 gives 0.12, 0.375
	// gives 0.38, 2.5 gives 2 and 3.5 gives 4; 7 padded is "+007.00"; AsPercent multiplies by 100.
	const FCase Cases[] = {
		{FText::AsNumber(1234), TEXT("1,234")},
		{FText::AsNumber(999), TEXT("999")},
		{FText::AsNumber(0), TEXT("0")},
		{FText::AsNumber(-1234567), TEXT("-1,234,567")},
		{FText::AsNumber((int64)(-9223372036854775807LL - 1)), TEXT("-9,223,372,036,854,775,808")},
		{FText::AsNumber(1234, &FNumberFormattingOptions::DefaultNoGrouping()), TEXT("1234")},
		{FText::AsNumber(1234.5678), TEXT("1,234.568")},
		{FText::AsNumber(1.0), TEXT("1")},
		{FText::AsNumber(0.9996), TEXT("1")},
		{FText::AsNumber(999.9999), TEXT("1,000")},
		{FText::AsNumber(-0.0001), TEXT("0")},
		{FText::AsNumber(0.125, &TwoDigits), TEXT("0.12")},
		{FText::AsNumber(0.375, &TwoDigits), TEXT("0.38")},
		{FText::AsNumber(2.5, &WholeNumbers), TEXT("2")},
		{FText::AsNumber(3.5, &WholeNumbers), TEXT("4")},
		{FText::AsNumber(2.5, &AwayFromZero), TEXT("3")},
		{FText::AsNumber(-2.5, &AwayFromZero), TEXT("-3")},
		{FText::AsNumber(7, &Padded), TEXT("+007.00")},
		{FText::AsNumber(-7.5f, &Padded), TEXT("-007.50")},
		{FText::AsPercent(0.25), TEXT("25%")},
		{FText::AsPercent(-0.1234f), TEXT("-12.34%")},
	};
	for (const FCase& Case : Cases)
	{
		ExpectShows(Case.Actual, Case.Expected);
	}
}

TEST(Text, CultureDecidesSeparators)
{
	// Declared first so the culture it records is the one in place before SetCurrentCulture below.
	FScopedCulture RestoreCulture;
	FInternationalization& I18N = FInternationalization::Get();
	// The process must start in English, which the other tests' separators also expect.
	EXPECT_EQ(I18N.GetCurrentCulture()->GetName(), TEXT("en"));

	const FCulturePtr German = I18N.GetCulture(TEXT("de-DE"));
	ASSERT_TRUE(German.IsValid());
	EXPECT_EQ(German->GetTwoLetterISOLanguageName(), TEXT("de"));
	// German groups with "." and marks decimals with ",", so 1234.5 shows "1.234,5" when German is
	// passed as the target culture.
	ExpectShows(FText::AsNumber(1234.5, nullptr, German), TEXT("1.234,5"));
	// A target culture does not change the current one.
	ExpectShows(FText::AsNumber(1234.5), TEXT("1,234.5"));

	// Switching the current culture changes what Format uses without a target culture: 1234567
	// becomes "1.234.567".
	ASSERT_TRUE(I18N.SetCurrentCulture(TEXT("de")));
	ExpectShows(FText::Format(INVTEXT("{0}"), 1234567), TEXT("1.234.567"));
	// An unknown culture name returns false and the current culture stays German.
	EXPECT_FALSE(I18N.SetCurrentCulture(TEXT("xx-Unknown")));
	EXPECT_EQ(I18N.GetCurrentCulture()->GetName(), TEXT("de")) << "an unknown culture leaves the current one";
}

TEST(Text, ExportedTextReadsBack)
{
	struct FCase
	{
		FText Text;
		bool bRequiresQuotes;
		const TCHAR* Written;
	};
	// Worked cases: a localised literal is written as an NSLOCTEXT call with its quotes and
	// newline escaped; INVTEXT doubles the backslash; with quotes required a plain string is
	// quoted with inner quotes escaped, without them it is written as it is.
	const FCase Cases[] = {
		{NSLOCTEXT("Norvo", "Title", "Say \"hi\"\n"), false, TEXT("NSLOCTEXT(\"Norvo\", \"Title\", \"Say \\\"hi\\\"\\n\")")},
		{INVTEXT("C:\\Stage"), false, TEXT("INVTEXT(\"C:\\\\Stage\")")},
		{FText::FromString(TEXT("Cam \"A\"")), true, TEXT("\"Cam \\\"A\\\"\"")},
		{FText::FromString(TEXT("plain")), false, TEXT("plain")},
	};
	for (const FCase& Case : Cases)
	{
		FString Written;
		FTextStringHelper::WriteToBuffer(Written, Case.Text, Case.bRequiresQuotes);
		EXPECT_TRUE(Written.Equals(Case.Written, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Written);

		FText Read;
		// Read back with the same quote requirement it was written with; display, invariance, key
		// and namespace must all survive the round trip.
		ASSERT_TRUE(FTextStringHelper::ReadFromString(*Written, Read, nullptr, nullptr, nullptr, Case.bRequiresQuotes)) << TCHAR_TO_UTF8(*Written);
		ExpectShows(Read, *Case.Text.ToString());
		EXPECT_EQ(Read.IsCultureInvariant(), Case.Text.IsCultureInvariant());
		EXPECT_TRUE(FTextInspector::GetKey(Read) == FTextInspector::GetKey(Case.Text));
		EXPECT_TRUE(FTextInspector::GetNamespace(Read) == FTextInspector::GetNamespace(Case.Text));
	}

	FText Read;
	// A LOCTEXT read from a buffer has no namespace of its own and takes the one passed as third
	// argument; ReadFromBuffer returns null on failure, hence the check for null.
	ASSERT_NE(FTextStringHelper::ReadFromBuffer(TEXT("LOCTEXT(\"Key\", \"Src\")"), Read, TEXT("FromPackage")), nullptr);
	EXPECT_EQ(FTextInspector::GetNamespace(Read).GetValue(), TEXT("FromPackage"));

	// What cannot be read leaves the value alone.
	const FText Kept = INVTEXT("kept");
	// Each input is malformed: NSLOCTEXT without a source, an unclosed INVTEXT, an unterminated
	// quote, and a LOCTABLE reference; every read must fail and leave Value identical to Kept.
	const TCHAR* const Broken[] = {TEXT("NSLOCTEXT(\"a\", \"b\")"), TEXT("INVTEXT(\"open"), TEXT("\"unterminated"), TEXT("LOCTABLE(\"Table\", \"Key\")")};
	for (const TCHAR* Input : Broken)
	{
		FText Value = Kept;
		EXPECT_FALSE(FTextStringHelper::ReadFromString(Input, Value)) << TCHAR_TO_UTF8(Input);
		EXPECT_TRUE(Value.IdenticalTo(Kept));
	}
	FText Value = Kept;
	// With quotes required, unquoted input fails; text after a complete INVTEXT also fails the
	// read.
	EXPECT_FALSE(FTextStringHelper::ReadFromString(TEXT("unquoted"), Value, nullptr, nullptr, nullptr, true));
	EXPECT_FALSE(FTextStringHelper::ReadFromString(TEXT("INVTEXT(\"a\") trailing"), Value));
}

#undef LOCTEXT_NAMESPACE
