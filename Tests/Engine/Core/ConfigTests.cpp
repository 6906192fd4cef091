/*
 * Checks the engine's command-line parsing and its config system through gtest cases. It covers
 * FParse lookups of values, switches, tokens, lines and commands; FCommandLine building and
 * appending; FConfigFile handling of '+', '.', '-', '!' and '@' lines, quoting and write-back; and
 * FConfigCacheIni layering a project's Config/DefaultGame.ini under Saved/Config/Linux/Game.ini.
 * Cases that need a project use ConfigProjectTest. Its SetUp points FPaths at a temporary project
 * and writes DefaultGameText before the test body calls InitializeConfigSystem, and its TearDown
 * deletes GConfig and clears the project path, so each such case starts without a global cache.
 * The Narrow helpers turn engine strings into std::string for gtest comparisons and messages.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Returns an owning std::string so the UTF-8 text outlives the temporary buffer that
	// TCHAR_TO_UTF8 makes for this expression.
	std::string Narrow(const FString& String)
	{
		return std::string(TCHAR_TO_UTF8(*String));
	}

	// Puts a ';' after every element, so {"B","C"} gives "B;C;", {""} gives ";" and an empty array
	// gives "", which keeps an empty element apart from a missing one.
	std::string Narrow(const TArray<FString>& Strings)
	{
		std::string Result;
		for (const FString& String : Strings)
		{
			Result += Narrow(String) + ";";
		}
		return Result;
	}

	// The load result is ignored, so a missing or unreadable file comes back as an empty string
	// and every Contains check on it is false.
	FString LoadText(const FString& Path)
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *Path);
		return Text;
	}

	// Section name shared by DefaultGameText and the saved-layer files the tests write, so values
	// in one layer override the same keys in the other.
	const TCHAR* const SettingsSection = TEXT("/Script/Stage.StageSettings");

	/**
	 * A project in a temporary folder with its own Config/DefaultGame.ini, the engine pointed at it and GConfig
	 * created for it; both are undone afterwards.
	 */
	class ConfigProjectTest : public testing::Test
	{
	protected:
		// Only the default layer is written here; the saved Game.ini path is just recorded, so
		// each test decides whether a saved layer exists. A failed ASSERT in SetUp stops gtest
		// from running the test body.
		void SetUp() override
		{
			ProjectDir = FString(Temp.Path().c_str()) + TEXT("/Stage/");
			FPaths::SetProjectFilePath(ProjectDir + TEXT("Stage.uproject"));
			DefaultGame = ProjectDir + TEXT("Config/DefaultGame.ini");
			SavedGame = ProjectDir + TEXT("Saved/Config/Linux/Game.ini");
			ASSERT_TRUE(FFileHelper::SaveStringToFile(DefaultGameText, *DefaultGame));
		}

		// Undoes what a test body set up through InitializeConfigSystem and resets the project
		// path so later tests do not see this project; deleting GConfig when a test never created
		// it deletes a null pointer, which does nothing.
		void TearDown() override
		{
			delete GConfig;
			GConfig = nullptr;
			FPaths::SetProjectFilePath(FString());
		}

		FTestTempDirectory Temp;
		FString ProjectDir;
		FString DefaultGame;
		FString SavedGame;
		// Mixes ';' and '#' comments, an array built with '+', a quoted padded value, a key no
		// test sets and a second section, so tests can check which of these survive reads and
		// rewrites; tests also compare the file byte for byte against this text to show it was
		// left alone.
		const TCHAR* DefaultGameText =
			TEXT("; Stage settings, kept by hand\n")
			TEXT("[/Script/Stage.StageSettings]\n")
			TEXT("StageName=Default Stage\n")
			TEXT("Count=3\n")
			TEXT("+Cameras=A\n")
			TEXT("+Cameras=B\n")
			TEXT("Padded=\"  padded value  \"\n")
			TEXT("HandWritten=keep me\n")
			TEXT("\n")
			TEXT("# another comment\n")
			TEXT("[Other]\n")
			TEXT("Keep=1\n");
	};
}

TEST(Parse, ValuesFollowTheEngineRules)
{
	struct FCase
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		bool bStopOnSeparator;
		const char* Expected; // nullptr: not found
	};
	// The cases show that matching ignores case, a quoted value comes back without its quotes and
	// may hold spaces and commas, bStopOnSeparator ends an unquoted value at a comma ("a,b" gives
	// "a") while false keeps "a,b)", a tab ends a value, a match must start a word, text inside
	// quotes is skipped, and "-Path=" is found with an empty value.
	const FCase Cases[] = {
		{TEXT("-Frames=30 -log"), TEXT("Frames="), true, "30"},
		{TEXT("-frames=30"), TEXT("FRAMES="), true, "30"},
		{TEXT("Stage.uproject -ExecCmds=\"stat fps, quit\" -game"), TEXT("ExecCmds="), true, "stat fps, quit"},
		{TEXT("-Name=a,b"), TEXT("Name="), true, "a"},
		{TEXT("-Name=a,b)"), TEXT("Name="), false, "a,b)"},
		{TEXT("-Bind=127.0.0.2\t-log"), TEXT("Bind="), true, "127.0.0.2"},
		// Not in the middle of a word, and not inside quotes.
		{TEXT("-MyFrames=5"), TEXT("Frames="), true, nullptr},
		{TEXT("-Title=\"Frames=9\" -Frames=3"), TEXT("Frames="), true, "3"},
		{TEXT("-Path="), TEXT("Path="), true, ""},
		{TEXT(""), TEXT("Path="), true, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.Stream));
		// Seeded with a non-empty string so the "-Path=" case proves the value really became
		// empty.
		FString Value = TEXT("unchanged");
		const bool bFound = FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator);
		EXPECT_EQ(bFound, Case.Expected != nullptr);
		if (Case.Expected)
		{
			EXPECT_EQ(Narrow(Value), Case.Expected);
		}
	}

	// Typed overloads: text that does not parse returns false and leaves the int32 as it was
	// (Frames stays -12), and a negative number is refused for the unsigned Port.
	int32 Frames = 7;
	EXPECT_TRUE(FParse::Value(TEXT("-Frames=-12"), TEXT("Frames="), Frames));
	EXPECT_EQ(Frames, -12);
	EXPECT_FALSE(FParse::Value(TEXT("-Frames=abc"), TEXT("Frames="), Frames));
	EXPECT_EQ(Frames, -12);
	uint32 Port = 0;
	EXPECT_TRUE(FParse::Value(TEXT("-Port=30010 -x"), TEXT("Port="), Port));
	EXPECT_EQ(Port, 30010u);
	EXPECT_FALSE(FParse::Value(TEXT("-Port=-1"), TEXT("Port="), Port));
	float Rate = 0.0f;
	EXPECT_TRUE(FParse::Value(TEXT("-Rate=29.97"), TEXT("Rate="), Rate));
	EXPECT_FLOAT_EQ(Rate, 29.97f);
	// FName compares without case, so MainStage equals mainstage, and the value ends at the space
	// before -game.
	FName Map;
	EXPECT_TRUE(FParse::Value(TEXT("-Map=MainStage -game"), TEXT("Map="), Map));
	EXPECT_EQ(Map, FName(TEXT("mainstage")));
	bool bEnabled = false;
	// Bool accepts a word such as yes for true and the digit 0 for false.
	EXPECT_TRUE(FParse::Bool(TEXT("-Enabled=yes"), TEXT("Enabled="), bEnabled));
	EXPECT_TRUE(bEnabled);
	EXPECT_TRUE(FParse::Bool(TEXT("-Enabled=0"), TEXT("Enabled="), bEnabled));
	EXPECT_FALSE(bEnabled);
}

TEST(Parse, SwitchesAreWholeWords)
{
	struct FCase
	{
		const TCHAR* Stream;
		const TCHAR* Param;
		bool bExpected;
	};
	// A switch counts only as a whole word after '-' or '/', in any case; a longer word, a hyphen
	// inside another word, a bare word, a Key=value entry, a quoted value and an empty stream all
	// fail.
	const FCase Cases[] = {
		{TEXT("Stage.uproject -game -log"), TEXT("game"), true},
		{TEXT("-GAME"), TEXT("game"), true},
		{TEXT("/game"), TEXT("game"), true},
		{TEXT("-gamelog"), TEXT("game"), false},
		{TEXT("-log-game"), TEXT("game"), false},
		{TEXT("game"), TEXT("game"), false},
		{TEXT("-Frames=3 -log"), TEXT("Frames"), false},
		{TEXT("-ExecCmds=\"a -game\""), TEXT("game"), false},
		{TEXT(""), TEXT("game"), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Stream, Case.Param), Case.bExpected) << Narrow(Case.Stream);
	}
}

TEST(Parse, TokensLinesAndCommands)
{
	// Token advances the pointer past each token and its leading spaces; a quoted token loses its
	// quotes, quotes inside an unquoted token stay as written, and true as the second argument
	// turns backslash-quote into a plain quote.
	const TCHAR* Stream = TEXT("  first \"second part\" -Key=\"a b\" \"esc\\\"aped\"");
	EXPECT_EQ(Narrow(FParse::Token(Stream, false)), "first");
	EXPECT_EQ(Narrow(FParse::Token(Stream, false)), "second part");
	EXPECT_EQ(Narrow(FParse::Token(Stream, false)), "-Key=\"a b\"");
	EXPECT_EQ(Narrow(FParse::Token(Stream, true)), "esc\"aped");
	FString Token;
	// At the end of the stream the out-parameter overload reports failure.
	EXPECT_FALSE(FParse::Token(Stream, Token, false));

	// Line breaks at '|' and at newlines and drops a // comment up to the end of its line, keeping
	// the space before it, as the "quit " result shows.
	const TCHAR* Commands = TEXT("stat fps|quit // the end\nnext line");
	FString Line;
	EXPECT_TRUE(FParse::Line(&Commands, Line));
	EXPECT_EQ(Narrow(Line), "stat fps");
	EXPECT_TRUE(FParse::Line(&Commands, Line));
	EXPECT_EQ(Narrow(Line), "quit ");
	EXPECT_TRUE(FParse::Line(&Commands, Line));
	EXPECT_EQ(Narrow(Line), "next line");

	// Command ignores case and leading spaces but needs the whole word, so "sta" fails and does
	// not consume "Stat"; a match moves the pointer past the word and the spaces after it.
	const TCHAR* Command = TEXT("  Stat   fps");
	EXPECT_FALSE(FParse::Command(&Command, TEXT("sta")));
	EXPECT_TRUE(FParse::Command(&Command, TEXT("stat")));
	EXPECT_EQ(Narrow(Command), "fps");
}

TEST(Parse, CommandLineIsSetAppendedAndBuiltFromArguments)
{
	// Element 0 is treated as the program name and dropped, the value holding a space is quoted,
	// and the extra text is appended after a space.
	const char* Arguments[] = {"EditorHost", "Examples/Stage/Stage.uproject", "-ExecCmds=stat fps", "-game"};
	const FString Built = FCommandLine::BuildFromArgV(nullptr, 4, const_cast<char**>(Arguments), TEXT("-log"));
	EXPECT_EQ(Narrow(Built), "Examples/Stage/Stage.uproject -ExecCmds=\"stat fps\" -game -log");

	// Set also records the original: after Append, GetOriginal still returns the built string
	// while Get carries the appended switch.
	ASSERT_TRUE(FCommandLine::Set(*Built));
	EXPECT_TRUE(FCommandLine::IsInitialized());
	FCommandLine::Append(TEXT(" -Frames=30"));
	FString ExecCmds;
	EXPECT_TRUE(FParse::Value(FCommandLine::Get(), TEXT("ExecCmds="), ExecCmds));
	EXPECT_EQ(Narrow(ExecCmds), "stat fps");
	int32 Frames = 0;
	// The match text may include the leading '-'.
	EXPECT_TRUE(FParse::Value(FCommandLine::Get(), TEXT("-Frames="), Frames));
	EXPECT_EQ(Frames, 30);
	EXPECT_TRUE(FParse::Param(FCommandLine::Get(), TEXT("game")));
	EXPECT_EQ(Narrow(FCommandLine::GetOriginal()), Narrow(Built));

	// Plain words go to Tokens; switches lose their '-' but keep the quotes in their values, in
	// command-line order.
	TArray<FString> Tokens, Switches;
	FCommandLine::Parse(FCommandLine::Get(), Tokens, Switches);
	EXPECT_EQ(Narrow(Tokens), "Examples/Stage/Stage.uproject;");
	EXPECT_EQ(Narrow(Switches), "ExecCmds=\"stat fps\";game;log;Frames=30;");
}

TEST(ConfigFile, ReadsCommandsCommentsAndQuotesAndWritesThemBack)
{
	FConfigFile File;
	File.CombineFromBuffer(
		TEXT("Orphan=ignored before any section\n")
		TEXT("[Section]\r\n")
		TEXT("; comment=1\n")
		TEXT("# comment=2\n")
		TEXT("+Array=1\n")
		TEXT("+Array=2\n")
		TEXT("+Array=1\n")
		TEXT(".Array=1\n")
		TEXT("-Array=2\n")
		TEXT("Single=5\n")
		TEXT("Single=6\n")
		TEXT("Gone=x\n")
		TEXT("!Gone=ClearArray\n")
		TEXT("  Spaced  =  trimmed value  \n")
		TEXT("Quoted=\"  keep \\\"these\\\" spaces  \"\n")
		TEXT("@Structs=Name\n")
		TEXT("NoEquals line\n"));

	// Trace of Array: +1 gives [1], +2 gives [1,2], the second +1 adds nothing since 1 is there,
	// .1 adds the repeat for [1,2,1], and -2 removes 2 for [1,1]. Elsewhere a plain key replaces
	// earlier values (Single is 6), '!' clears Gone, a key before any section is dropped, and keys
	// and unquoted values are trimmed while a quoted value keeps its spaces with \" unescaped.
	TArray<FString> Values;
	EXPECT_EQ(File.GetArray(TEXT("Section"), TEXT("Array"), Values), 2);
	EXPECT_EQ(Narrow(Values), "1;1;");
	FString Value;
	// Section and key lookups ignore case.
	EXPECT_TRUE(File.GetString(TEXT("section"), TEXT("single"), Value));
	EXPECT_EQ(Narrow(Value), "6");
	EXPECT_FALSE(File.GetString(TEXT("Section"), TEXT("Gone"), Value));
	EXPECT_FALSE(File.GetString(TEXT("Section"), TEXT("Orphan"), Value));
	// The '@' line leaves no value under Structs, and the line without '=' adds nothing readable.
	EXPECT_FALSE(File.GetString(TEXT("Section"), TEXT("Structs"), Value));
	EXPECT_TRUE(File.GetString(TEXT("Section"), TEXT("Spaced"), Value));
	EXPECT_EQ(Narrow(Value), "trimmed value");
	EXPECT_TRUE(File.GetString(TEXT("Section"), TEXT("Quoted"), Value));
	EXPECT_EQ(Narrow(Value), "  keep \"these\" spaces  ");

	// Whatever was read, and values that need quoting, come back the same through text.
	File.SetString(TEXT("Section"), TEXT("Path"), TEXT("C:\\Stage\\\"x\""));
	// An empty array is written as a clear line, and the equality check after reading back shows
	// that line stands for the same state.
	File.SetArray(TEXT("Other"), TEXT("Empty"), TArray<FString>());
	FString Text;
	// WriteToString has to escape Path's backslashes and quotes so the value read back matches
	// exactly.
	ASSERT_TRUE(File.WriteToString(Text));
	FConfigFile ReadBack;
	ReadBack.CombineFromBuffer(Text);
	EXPECT_TRUE(ReadBack == File) << Narrow(Text);
	EXPECT_TRUE(ReadBack.GetString(TEXT("Section"), TEXT("Path"), Value));
	EXPECT_EQ(Narrow(Value), "C:\\Stage\\\"x\"");
	EXPECT_TRUE(Text.Contains(TEXT("!Empty=ClearArray")));
}

TEST(ConfigFile, KeyLookupsFollowEveryChangeOfASection)
{
	// A section's lookups go through an index of its keys: after each kind of change they must still give what the
	// pairs hold, in file order.
	auto Expect = [](const FConfigSection& Section, const char* Step)
	{
		// Compares the section's key index with a walk of its pairs: GetKeys must list keys in
		// first-seen order, MultiFind must give each key's values in file order, Num(Key) their
		// count and Find the first of them.
		TArray<FName> Keys;
		Section.GetKeys(Keys);
		TArray<FName> Walked;
		for (const FConfigSection::ElementType& Pair : Section)
		{
			Walked.AddUnique(Pair.Key);
		}
		EXPECT_EQ(Keys, Walked) << Step;
		for (const FName& Key : Walked)
		{
			TArray<FConfigValue> Values;
			Section.MultiFind(Key, Values);
			TArray<FConfigValue> WalkedValues;
			for (const FConfigSection::ElementType& Pair : Section)
			{
				if (Pair.Key == Key)
				{
					WalkedValues.Add(Pair.Value);
				}
			}
			EXPECT_EQ(Values, WalkedValues) << Step << " " << Narrow(Key.ToString());
			EXPECT_EQ(Section.Num(Key), WalkedValues.Num()) << Step;
			ASSERT_NE(Section.Find(Key), nullptr) << Step;
			EXPECT_EQ(*Section.Find(Key), WalkedValues[0]) << Step;
		}
	};

	FConfigFile File;
	// Reading gives seven pairs A1 B1 C1 B2 A2 B3 D1: A gets a repeat through '.', and B is built
	// with '+' around other keys.
	File.CombineFromBuffer(TEXT("[S]\nA=1\n+B=1\nC=1\n+B=2\n.A=2\n+B=3\nD=1\n"));
	FConfigSection* Section = File.Find(TEXT("S"));
	ASSERT_NE(Section, nullptr);
	Expect(*Section, "read");
	EXPECT_EQ(Section->Num(), 7);

	// Each change is checked right after it is applied, so a stale index fails at the step that
	// caused it.
	const struct
	{
		const char* Step;
		TFunction<void(FConfigSection&)> Change;
	} Steps[] = {
		{"one element removed", [](FConfigSection& S) { S.ApplyCommand(TEXT('-'), TEXT("B"), TEXT("2")); }},
		{"a key cleared", [](FConfigSection& S) { S.ApplyCommand(TEXT('!'), TEXT("A"), TEXT("ClearArray")); }},
		{"a repeat added", [](FConfigSection& S) { S.ApplyCommand(TEXT('.'), TEXT("C"), TEXT("1")); }},
		{"a present element not added again", [](FConfigSection& S) { S.ApplyCommand(TEXT('+'), TEXT("B"), TEXT("3")); }},
		{"a value replaced, repeats dropped", [](FConfigSection& S) { S.SetValue(TEXT("C"), TEXT("9")); }},
		{"an array set where it stood", [](FConfigSection& S) { S.SetArray(TEXT("B"), {TEXT("x"), TEXT("y"), TEXT("z")}); }},
		{"removed while iterating", [](FConfigSection& S)
			{
				// Removing through the iterator must keep the index correct while the walk goes
				// on.
				for (FConfigSection::TIterator It = S.CreateIterator(); It; ++It)
				{
					if (It.Key() == FName(TEXT("B")) && It.Value().GetValue() == TEXT("y"))
					{
						It.RemoveCurrent();
					}
				}
			}},
		{"a new key", [](FConfigSection& S) { S.Add(TEXT("E"), FConfigValue(TEXT("1"))); }},
		{"a key removed", [](FConfigSection& S) { S.Remove(TEXT("D")); }},
	};
	for (const auto& Step : Steps)
	{
		Step.Change(*Section);
		Expect(*Section, Step.Step);
	}
	// Pair count through the steps: removing B=2 leaves 6, clearing A 4, '.C=1' 5, '+B=3' no
	// change since B=3 is there, SetValue(C) 4, SetArray(B) 5, removing y 4, adding E 5 and
	// removing D 4, as checked below.
	TArray<FString> B;
	File.GetArray(TEXT("S"), TEXT("B"), B);
	EXPECT_EQ(Narrow(B), "x;z;");
	EXPECT_EQ(Section->Find(TEXT("A")), nullptr);
	EXPECT_EQ(Section->Find(TEXT("D")), nullptr);
	EXPECT_EQ(Section->Num(), 4);

	// What is written reads back as the same section: repeats of an array stay repeats.
	File.CombineFromBuffer(TEXT("[S]\n.R=b\n.R=a\n.R=b\n.R=B\n.R=a\n"));
	FString Text;
	ASSERT_TRUE(File.WriteToString(Text));
	// A key with repeats is written as a clear line, then '+' for the first appearance of each
	// value and '.' for each later one; the case-sensitive search checks that B got '+'.
	EXPECT_TRUE(Text.Contains(TEXT("!R=ClearArray\n+R=b\n+R=a\n.R=b\n+R=B\n.R=a\n"), ESearchCase::CaseSensitive)) << Narrow(Text);
	FConfigFile ReadBack;
	ReadBack.CombineFromBuffer(Text);
	EXPECT_TRUE(ReadBack == File) << Narrow(Text);

	// Emptying must clear the index too, so no lookup or array marker for B remains.
	Section->Empty();
	Expect(*Section, "emptied");
	EXPECT_EQ(Section->Find(TEXT("B")), nullptr);
	EXPECT_FALSE(Section->IsArrayKey(TEXT("B")));
}

TEST(ConfigFile, WritesOnlyAFileMarkedDirty)
{
	FTestTempDirectory Temp;
	const FString Path = FString(Temp.Path().c_str()) + TEXT("/Plain.ini");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[Section]\n; kept by hand\nKey=1\nOther=2\nLast=3\n"), *Path));
	FConfigFile File;
	File.Read(Path);
	EXPECT_FALSE(File.Dirty);

	// Unchanged, or set to what it already holds: the file on disk stays as it is, comment included.
	File.SetString(TEXT("Section"), TEXT("Key"), TEXT("1"));
	EXPECT_FALSE(File.Dirty);
	EXPECT_TRUE(File.Write(Path));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("; kept by hand")));

	// A key removed from its section counts once the file is marked dirty.
	FConfigSection* Section = File.Find(TEXT("Section"));
	ASSERT_NE(Section, nullptr);
	EXPECT_EQ(Section->Remove(TEXT("Key")), 1);
	// Remove returned 1 but did not set Dirty, so this Write reports success and leaves the disk
	// file unchanged.
	EXPECT_TRUE(File.Write(Path));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Key=1"))) << "not marked dirty, not written";
	File.Dirty = true;
	EXPECT_TRUE(File.Write(Path));
	// A write that happened clears Dirty.
	EXPECT_FALSE(File.Dirty);
	EXPECT_FALSE(LoadText(Path).Contains(TEXT("Key=")));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Other=2")));

	// A file that is never saved is left alone even when changed.
	File.SetString(TEXT("Section"), TEXT("Other"), TEXT("20"));
	// NoSave makes Write return true without writing; the "Other=2\n" check shows Other=20 never
	// reached the disk.
	File.NoSave = true;
	EXPECT_TRUE(File.Write(Path));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Other=2\n")));

	// The cache's RemoveKey marks its file, so a flush saves the removal alone.
	FConfigCacheIni Cache;
	// The cache reads its own copy from disk; its RemoveKey returns false once the key is gone,
	// and the Flush for Path writes that removal.
	Cache.LoadFile(Path);
	EXPECT_TRUE(Cache.RemoveKey(TEXT("Section"), TEXT("Last"), Path));
	EXPECT_FALSE(Cache.RemoveKey(TEXT("Section"), TEXT("Last"), Path));
	Cache.Flush(false, Path);
	EXPECT_FALSE(LoadText(Path).Contains(TEXT("Last=")));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Other=2")));
}

TEST(ConfigFile, AWrittenFileKeepsItsPermissions)
{
	// The engine writes a config file over the old one: a file kept to its owner stays so, whatever it then holds.
	namespace fs = std::filesystem;
	FTestTempDirectory Temp;
	const FString Path = FString(Temp.Path().c_str()) + TEXT("/Private.ini");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[Section]\nKey=1\n"), *Path));
	const fs::perms OwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
	fs::permissions(Narrow(Path), OwnerOnly);

	FConfigCacheIni Cache;
	Cache.LoadFile(Path);
	Cache.SetString(TEXT("Section"), TEXT("Secret"), TEXT("s3cr3t"), Path);
	Cache.Flush(false, Path);
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Secret=s3cr3t")));
	// Only the permission bits are compared, with perms::all masking out any other bits.
	EXPECT_EQ(fs::status(Narrow(Path)).permissions() & fs::perms::all, OwnerOnly);

	FConfigFile File;
	File.Read(Path);
	File.SetString(TEXT("Section"), TEXT("Key"), TEXT("2"));
	// Writes just this key from the in-memory value into the disk file, which must also keep the
	// owner-only mode.
	ASSERT_TRUE(File.UpdateSinglePropertyInSection(*Path, TEXT("Key"), TEXT("Section")));
	EXPECT_TRUE(LoadText(Path).Contains(TEXT("Key=2")));
	EXPECT_EQ(fs::status(Narrow(Path)).permissions() & fs::perms::all, OwnerOnly);
}

TEST_F(ConfigProjectTest, SavedLayerWinsOverDefaultAndHoldsOnlyTheDifference)
{
	// The saved layer raises Count, takes A out of Cameras and adds C, so the merged array is B;C,
	// Count is 7 and StageName still comes from the default layer.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(
		TEXT("[/Script/Stage.StageSettings]\nCount=7\n-Cameras=A\n+Cameras=C\n"), *SavedGame));
	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_NE(GConfig, nullptr);
	// With the project path set, the global ini names point into that project's
	// Saved/Config/Linux.
	EXPECT_EQ(Narrow(GGameIni), Narrow(SavedGame));
	EXPECT_EQ(Narrow(GEngineIni), Narrow(ProjectDir + TEXT("Saved/Config/Linux/Engine.ini")));

	FString StageName;
	EXPECT_TRUE(GConfig->GetString(SettingsSection, TEXT("StageName"), StageName, GGameIni));
	EXPECT_EQ(Narrow(StageName), "Default Stage");
	int32 Count = 0;
	// The short name Game reaches the same file as GGameIni.
	EXPECT_TRUE(GConfig->GetInt(SettingsSection, TEXT("Count"), Count, TEXT("Game")));
	EXPECT_EQ(Count, 7);
	TArray<FString> Cameras;
	EXPECT_EQ(GConfig->GetArray(SettingsSection, TEXT("Cameras"), Cameras, GGameIni), 2);
	EXPECT_EQ(Narrow(Cameras), "B;C;");
	FString Padded;
	EXPECT_TRUE(GConfig->GetString(SettingsSection, TEXT("Padded"), Padded, GGameIni));
	EXPECT_EQ(Narrow(Padded), "  padded value  ");
	TArray<FString> Lines;
	// GetSection returns the section as Key=Value lines.
	EXPECT_TRUE(GConfig->GetSection(TEXT("Other"), Lines, GGameIni));
	EXPECT_EQ(Narrow(Lines), "Keep=1;");
	TArray<FString> SectionNames;
	EXPECT_TRUE(GConfig->GetSectionNames(GGameIni, SectionNames));
	EXPECT_EQ(Narrow(SectionNames), "/Script/Stage.StageSettings;Other;");
	EXPECT_FALSE(GConfig->DoesSectionExist(TEXT("Missing"), GGameIni));

	// After these changes the flush must write only differences from the default layer: changed
	// values, the array as a clear line plus its elements, and the removed key as a clear of that
	// key.
	GConfig->SetString(SettingsSection, TEXT("StageName"), TEXT("Changed"), GGameIni);
	GConfig->SetArray(SettingsSection, TEXT("Cameras"), {TEXT("X"), TEXT("Y"), TEXT("X")}, GGameIni);
	GConfig->SetBool(SettingsSection, TEXT("bLive"), true, GGameIni);
	GConfig->SetFloat(SettingsSection, TEXT("Gain"), 1.5f, GGameIni);
	EXPECT_TRUE(GConfig->RemoveKey(SettingsSection, TEXT("Count"), GGameIni));
	GConfig->Flush(false, GGameIni);

	const FString Saved = LoadText(SavedGame);
	// SetArray of X, Y, X writes '+' for each first appearance and '.' for the repeated X.
	for (const TCHAR* Expected : {TEXT("StageName=Changed"), TEXT("!Cameras=ClearArray"), TEXT("+Cameras=X\n+Cameras=Y\n.Cameras=X"), TEXT("bLive=True"), TEXT("!Count=ClearArray")})
	{
		EXPECT_TRUE(Saved.Contains(Expected)) << Narrow(Expected) << " in\n" << Narrow(Saved);
	}
	// What the default layer already says is not repeated.
	for (const TCHAR* Unexpected : {TEXT("Padded"), TEXT("HandWritten"), TEXT("Keep"), TEXT("[Other]")})
	{
		EXPECT_FALSE(Saved.Contains(Unexpected)) << Narrow(Unexpected) << " in\n" << Narrow(Saved);
	}
	EXPECT_EQ(Narrow(LoadText(DefaultGame)), Narrow(DefaultGameText));

	// Reading the project again gives back what was written.
	FConfigCacheIni::InitializeConfigSystem();
	EXPECT_EQ(Narrow(GConfig->GetStr(SettingsSection, TEXT("StageName"), GGameIni)), "Changed");
	EXPECT_EQ(GConfig->GetArray(SettingsSection, TEXT("Cameras"), Cameras, GGameIni), 3);
	EXPECT_EQ(Narrow(Cameras), "X;Y;X;");
	bool bLive = false;
	EXPECT_TRUE(GConfig->GetBool(SettingsSection, TEXT("bLive"), bLive, GGameIni));
	EXPECT_TRUE(bLive);
	float Gain = 0.0f;
	EXPECT_TRUE(GConfig->GetFloat(SettingsSection, TEXT("Gain"), Gain, GGameIni));
	EXPECT_FLOAT_EQ(Gain, 1.5f);
	// The saved layer's clear hides Count even though DefaultGame.ini still sets it to 3.
	EXPECT_FALSE(GConfig->GetInt(SettingsSection, TEXT("Count"), Count, GGameIni));
	EXPECT_EQ(Narrow(GConfig->GetStr(TEXT("Other"), TEXT("Keep"), GGameIni)), "1");

	// Setting a value back to what the default layer says empties the difference again.
	GConfig->SetString(SettingsSection, TEXT("StageName"), TEXT("Default Stage"), GGameIni);
	// This flush gives no file name, yet the check below shows the game ini was written with the
	// difference gone.
	GConfig->Flush(true);
	EXPECT_FALSE(LoadText(SavedGame).Contains(TEXT("StageName")));
	EXPECT_EQ(Narrow(GConfig->GetStr(SettingsSection, TEXT("StageName"), GGameIni)), "Default Stage");
}

TEST_F(ConfigProjectTest, DefaultIniSectionIsRewrittenInPlaceKeepingTheRest)
{
	FConfigCacheIni::InitializeConfigSystem();

	// What the engine does for a defaultconfig class: build the section in a scratch cache, then update the file.
	{
		// The Temporary cache holds the new section without writing it, as the check below shows;
		// NewFile refers to the cache's own entry and is used before the cache goes out of scope.
		FConfigCacheIni Scratch(EConfigCacheType::Temporary);
		FConfigFile& NewFile = Scratch.Add(DefaultGame, FConfigFile());
		Scratch.SetString(SettingsSection, TEXT("StageName"), TEXT("Saved Stage"), DefaultGame);
		Scratch.SetArray(SettingsSection, TEXT("Cameras"), {TEXT("P"), TEXT("Q")}, DefaultGame);
		Scratch.SetString(SettingsSection, TEXT("NewKey"), TEXT("new"), DefaultGame);
		Scratch.Flush(false);
		EXPECT_EQ(Narrow(LoadText(DefaultGame)), Narrow(DefaultGameText)) << "a scratch cache never writes";
		// UpdateSections rewrites in DefaultGame.ini only the sections NewFile holds, keeping
		// comments, other sections and the keys this section does not set (Count, HandWritten,
		// Padded).
		ASSERT_TRUE(NewFile.UpdateSections(*DefaultGame, TEXT("Game")));
	}

	const FString Text = LoadText(DefaultGame);
	for (const TCHAR* Kept : {TEXT("; Stage settings, kept by hand"), TEXT("# another comment"), TEXT("[Other]\nKeep=1"), TEXT("Count=3"),
			 TEXT("HandWritten=keep me"), TEXT("Padded=\"  padded value  \"")})
	{
		EXPECT_TRUE(Text.Contains(Kept)) << Narrow(Kept) << " in\n" << Narrow(Text);
	}
	EXPECT_TRUE(Text.Contains(TEXT("StageName=Saved Stage")));
	EXPECT_TRUE(Text.Contains(TEXT("!Cameras=ClearArray\n+Cameras=P\n+Cameras=Q")));
	EXPECT_FALSE(Text.Contains(TEXT("+Cameras=A")));
	EXPECT_FALSE(Text.Contains(TEXT("Default Stage")));
	// The new keys stay inside their section, ahead of the next one.
	EXPECT_LT(Text.Find(TEXT("NewKey=new")), Text.Find(TEXT("[Other]")));

	FString FinalName;
	// Reloading the Game ini makes GConfig read the rewritten default layer, and the returned name
	// matches GGameIni.
	FConfigCacheIni::LoadGlobalIniFile(FinalName, TEXT("Game"), nullptr, true);
	EXPECT_EQ(Narrow(FinalName), Narrow(GGameIni));
	EXPECT_EQ(Narrow(GConfig->GetStr(SettingsSection, TEXT("StageName"), GGameIni)), "Saved Stage");
	TArray<FString> Cameras;
	GConfig->GetArray(SettingsSection, TEXT("Cameras"), Cameras, GGameIni);
	EXPECT_EQ(Narrow(Cameras), "P;Q;");
	EXPECT_EQ(Narrow(GConfig->GetStr(SettingsSection, TEXT("HandWritten"), GGameIni)), "keep me");
	EXPECT_EQ(Narrow(GConfig->GetStr(TEXT("Other"), TEXT("Keep"), GGameIni)), "1");
}

TEST_F(ConfigProjectTest, PluginConfigJoinsBelowTheSavedLayer)
{
	const FString PluginIni = FString(Temp.Path().c_str()) + TEXT("/Plugin/Config/DefaultGame.ini");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[Plugin]\nA=plugin\nB=plugin\n+Arr=x\n"), *PluginIni));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[Plugin]\nB=saved\n"), *SavedGame));
	FConfigCacheIni::InitializeConfigSystem();

	FConfigFile* Game = GConfig->FindConfigFile(GGameIni);
	ASSERT_NE(Game, nullptr);
	// The plugin file joins between the default and saved layers: its A shows through, but its
	// B=plugin loses to the saved B=saved. A path that does not exist is refused.
	ASSERT_TRUE(Game->AddDynamicLayerToHeirarchy(PluginIni));
	EXPECT_FALSE(Game->AddDynamicLayerToHeirarchy(PluginIni + TEXT(".missing")));
	EXPECT_EQ(Narrow(GConfig->GetStr(TEXT("Plugin"), TEXT("A"), GGameIni)), "plugin");
	EXPECT_EQ(Narrow(GConfig->GetStr(TEXT("Plugin"), TEXT("B"), GGameIni)), "saved");
	EXPECT_EQ(Narrow(GConfig->GetStr(SettingsSection, TEXT("StageName"), GGameIni)), "Default Stage");

	// The flush writes the saved layer as a difference from every layer below it, the plugin's
	// included, so A and Arr are not copied into Saved/Config.
	GConfig->SetString(TEXT("Plugin"), TEXT("C"), TEXT("run time"), GGameIni);
	GConfig->Flush(false);
	const FString Saved = LoadText(SavedGame);
	EXPECT_TRUE(Saved.Contains(TEXT("B=saved")));
	EXPECT_TRUE(Saved.Contains(TEXT("C=run time")));
	EXPECT_FALSE(Saved.Contains(TEXT("A=plugin")));
	EXPECT_FALSE(Saved.Contains(TEXT("Arr")));
}

TEST_F(ConfigProjectTest, AnyIniFileAndEmptySection)
{
	FConfigCacheIni::InitializeConfigSystem();
	const FString Custom = ProjectDir + TEXT("Saved/Custom/Custom.ini");
	FString Value;
	// A file outside the config hierarchy starts with no values, and the first Set adds it to the
	// cache.
	EXPECT_FALSE(GConfig->GetString(TEXT("S"), TEXT("K"), Value, Custom));
	GConfig->SetString(TEXT("S"), TEXT("K"), TEXT("v"), Custom);
	GConfig->SetInt(TEXT("T"), TEXT("N"), 4, Custom);
	GConfig->SetText(TEXT("T"), TEXT("Label"), NSLOCTEXT("Stage", "Label", "Main \"Stage\""), Custom);
	// Flush with true for this file writes it and drops it from the cache, as the null
	// FindConfigFile shows.
	GConfig->Flush(true, Custom);
	EXPECT_EQ(GConfig->FindConfigFile(Custom), nullptr);
	EXPECT_TRUE(IFileManager::Get().FileExists(*Custom));

	// Dropped from the cache, it is read again from disk on the next use.
	EXPECT_EQ(Narrow(GConfig->GetStr(TEXT("S"), TEXT("K"), Custom)), "v");
	FText Label;
	EXPECT_TRUE(GConfig->GetText(TEXT("T"), TEXT("Label"), Label, Custom));
	EXPECT_EQ(Narrow(Label.ToString()), "Main \"Stage\"");
	// SetText stores the text in its NSLOCTEXT form, which GetText parses back with the quotes
	// intact.
	EXPECT_TRUE(GConfig->GetStr(TEXT("T"), TEXT("Label"), Custom).StartsWith(TEXT("NSLOCTEXT(")));
	// EmptySection removes S from the cache and the disk file while T stays; the second call
	// returns false because S is gone.
	EXPECT_TRUE(GConfig->EmptySection(TEXT("S"), Custom));
	EXPECT_FALSE(LoadText(Custom).Contains(TEXT("[S]")));
	EXPECT_TRUE(LoadText(Custom).Contains(TEXT("N=4")));
	EXPECT_FALSE(GConfig->EmptySection(TEXT("S"), Custom));
}

TEST_F(ConfigProjectTest, ThreadsShareTheCacheSafely)
{
	FConfigCacheIni::InitializeConfigSystem();
	constexpr int32 NumThreads = 4;
	constexpr int32 NumWrites = 300;
	std::vector<std::thread> Threads;
	std::vector<int32> Mismatches(NumThreads, 0);
	for (int32 ThreadIndex = 0; ThreadIndex < NumThreads; ++ThreadIndex)
	{
		// Each thread writes only its own keys, so every read must give that thread's last write,
		// and Mismatches has one slot per thread so no two threads touch the same counter.
		Threads.emplace_back([ThreadIndex, &Mismatches]()
		{
			const FString Key = FString::Printf(TEXT("Key%d"), ThreadIndex);
			for (int32 Write = 0; Write < NumWrites; ++Write)
			{
				GConfig->SetInt(TEXT("Threads"), *Key, Write, GGameIni);
				GConfig->SetArray(TEXT("Threads"), *(Key + TEXT("Array")), {FString::FromInt(Write), FString::FromInt(ThreadIndex)}, GGameIni);
				int32 ReadBack = -1;
				if (!GConfig->GetInt(TEXT("Threads"), *Key, ReadBack, GGameIni) || ReadBack != Write)
				{
					++Mismatches[ThreadIndex];
				}
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (int32 ThreadIndex = 0; ThreadIndex < NumThreads; ++ThreadIndex)
	{
		EXPECT_EQ(Mismatches[ThreadIndex], 0);
		TArray<FString> Array;
		GConfig->GetArray(TEXT("Threads"), *FString::Printf(TEXT("Key%dArray"), ThreadIndex), Array, GGameIni);
		// Once all threads have joined, each array holds its thread's last write: {299,
		// ThreadIndex}.
		EXPECT_EQ(Narrow(Array), Narrow(TArray<FString>{FString::FromInt(NumWrites - 1), FString::FromInt(ThreadIndex)}));
	}
}
