/*
 * Tests the editor module's housekeeping on a running test engine: resetting the user layout
 * folder from the plugin's layouts, applying the Live Link preset named in the settings, and
 * setting the game mode on map changes. It also tests running Python scripts from the plugin
 * folder and connecting recorders and the keyer. Each test drives its own module object through
 * the mutable class defaults of the settings, then checks results on disk, in the engine or in the
 * captured editor log. TearDown disconnects every recorder, because the recorder manager is a
 * process-wide instance.
 */
#include "CoreMinimal.h"
#include "../ThirdParty/Norvo/NorvoTestSupport.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "INorvoVirtualProduction.h"
#include "LiveLinkPreset.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/Package.h"
#include "ScopedFileSizeLimit.h"
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
	const FName EditorLog(TEXT("LogNorvoVirtualProductionEditor"));

	class Housekeeping : public FNorvoEngineTest
	{
	protected:
		// These are the class defaults, not a copy, so a value a test sets here is what the module
		// under test sees when it is called next.
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		FNorvoVirtualProductionEditorModule Module;
		FLogCapture Log;

		void TearDown() override
		{
			// The maker's library stays loaded in this process, with the recorders a test connected: the next test's
			// engine starts without them, as a new process would.
			norvo::Video::RecorderManager::instance()->disconnectAll();
		}

		/** A folder of the project's copy of the plugin, made after start-up as an operator would add it. */
		static FString ProjectPluginFolder(const TCHAR* Relative)
		{
			return FPaths::ProjectPluginsDir() / TEXT("NorvoTessaly") / Relative;
		}

		static void WriteFile(const FString& Path, const FString& Text)
		{
			// A failed ASSERT_TRUE here returns only from this helper, so the calling test goes
			// on; the failure is still recorded.
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path)) << TCHAR_TO_UTF8(*Path);
		}

		static FString ReadFile(const FString& Path)
		{
			FString Text;
			// A missing file reads as "<missing>", so an expectation on its text fails with a
			// readable value.
			return FFileHelper::LoadFileToString(Text, *Path) ? Text : FString(TEXT("<missing>"));
		}
	};
}

TEST_F(Housekeeping, ResetLayoutsCopiesThePluginsLayoutsAndKeepsTheUsersOwn)
{
	// The user layout folder belongs to the engine, shared by tests running side by side: names of this process only.
	const FString Tag = FString::Printf(TEXT("Test%d"), (int32)getpid());
	const FString SourceDir = ProjectPluginFolder(TEXT("Content/Layouts"));
	const FString UserDir = FPaths::EngineUserLayoutDir();
	// Both layouts are named with the process tag, and the nested one sits in a subfolder, to
	// check that subfolders are copied too.
	const FString PluginLayout = Tag + TEXT("_Norvo.ini");
	const FString NestedLayout = Tag + TEXT("_Nested/Key.ini");
	const FString UsersLayout = Tag + TEXT("_Mine.ini");
	WriteFile(SourceDir / PluginLayout, TEXT("plugin layout"));
	WriteFile(SourceDir / NestedLayout, TEXT("nested layout"));
	WriteFile(UserDir / UsersLayout, TEXT("the user's layout"));
	// The user folder already holds an older copy of a plugin layout, which the reset must
	// overwrite, next to a layout of the user's own, which it must leave alone.
	WriteFile(UserDir / PluginLayout, TEXT("an older plugin layout"));

	// The second run finds the copies and the nested folder already in place, and must give the
	// same result.
	for (int32 Run = 0; Run < 2; ++Run)
	{
		Module.ResetLayoutsDirectory();
		EXPECT_EQ(ReadFile(UserDir / PluginLayout), TEXT("plugin layout")) << "run " << Run;
		EXPECT_EQ(ReadFile(UserDir / NestedLayout), TEXT("nested layout")) << "run " << Run;
		EXPECT_EQ(ReadFile(UserDir / UsersLayout), TEXT("the user's layout")) << "run " << Run;
	}
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, EditorLog), 0) << TCHAR_TO_UTF8(*Log.Dump());

	IFileManager::Get().Delete(*(UserDir / PluginLayout));
	IFileManager::Get().Delete(*(UserDir / UsersLayout));
	IFileManager::Get().DeleteDirectory(*(UserDir / Tag + TEXT("_Nested")), false, true);
}

TEST_F(Housekeeping, ALayoutIsReplacedWholeOrNotAtAllAndWhatAKilledCopyLeftGoes)
{
	const FString Tag = FString::Printf(TEXT("Test%d"), (int32)getpid());
	const FString UserDir = FPaths::EngineUserLayoutDir();
	const FString Layout = Tag + TEXT("_Whole.ini");
	// The layout is 4096 bytes, four times the 1024-byte limit set below, so the limited copy
	// cannot finish.
	const FString NewLayout = FString::ChrN(4096, TEXT('n'));
	WriteFile(ProjectPluginFolder(TEXT("Content/Layouts")) / Layout, NewLayout);
	WriteFile(UserDir / Layout, TEXT("the layout as it was"));
	// A copy killed a while ago, and one another editor is making right now.
	const FString Killed = UserDir / Layout + TEXT(".0000000100000001.tmp");
	const FString Busy = UserDir / Layout + TEXT(".0000000100000002.tmp");
	WriteFile(Killed, TEXT("nnnn"));
	WriteFile(Busy, TEXT("nn"));
	// Only the killed copy's temporary file is dated five minutes back; Busy keeps its fresh time
	// stamp, which is what tells the two apart.
	ASSERT_TRUE(IFileManager::Get().SetTimeStamp(*Killed, FDateTime::UtcNow() - FTimespan::FromMinutes(5.0)));

	// The disk fills up during the copy: the old layout stays whole.
	{
		FScopedFileSizeLimit FullDisk(1024);
		Module.ResetLayoutsDirectory();
	}
	EXPECT_EQ(ReadFile(UserDir / Layout), TEXT("the layout as it was"));
	EXPECT_TRUE(Log.Contains(TEXT("Could not copy the layout "), EditorLog, ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	TArray<FString> Temporary;
	// The pattern finds every temporary file beside this layout, so the check also shows that the
	// failed copy removed its own.
	IFileManager::Get().FindFiles(Temporary, *(UserDir / Layout + TEXT(".*.tmp")), true, false);
	EXPECT_EQ(Temporary, TArray<FString>({FPaths::GetCleanFilename(Busy)})) << "the killed copy's file went, the copy under way keeps its own";

	// Without the size limit the same call now replaces the layout whole.
	Module.ResetLayoutsDirectory();
	EXPECT_EQ(ReadFile(UserDir / Layout), NewLayout);

	for (const FString& File : {UserDir / Layout, Busy})
	{
		IFileManager::Get().Delete(*File);
	}
}

TEST_F(Housekeeping, LiveLinkPresetIsFoundByItsAssetNameOnly)
{
	// In the registry's order: a folder named like the preset, then two presets of that name in different folders
	// (named apart from the example project's own preset, Norvo, which the test project holds too).
	const TCHAR* const PresetPaths[] = {TEXT("/Game/Rig/Studio"), TEXT("/Game/A/RIG"), TEXT("/Game/B/Rig")};
	for (const TCHAR* PackageName : PresetPaths)
	{
		UPackage* Package = CreatePackage(PackageName);
		ULiveLinkPreset* Preset = NewObject<ULiveLinkPreset>(Package, FName(*FPaths::GetBaseFilename(PackageName)), RF_Public | RF_Standalone);
		IAssetRegistry::GetChecked().AssetCreated(Preset);
	}

	struct FCase
	{
		const TCHAR* Setting;
		const TCHAR* Applied;
	};
	// Matching ignores case and folders: "rig" picks /Game/A/RIG, the first asset of that name in
	// registry order, not the folder /Game/Rig. A missing or empty name applies nothing.
	const FCase Cases[] = {
		{TEXT("rig"), TEXT("/Game/A/RIG.RIG")},
		{TEXT("Studio"), TEXT("/Game/Rig/Studio.Studio")},
		{TEXT("Missing"), nullptr},
		{TEXT(""), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		Settings->DefaultLiveLinkPreset = Case.Setting;
		const TArray<FString> Before = ULiveLinkPreset::GetAppliedPresets();
		Module.ApplyLiveLinkPreset();
		TArray<FString> Applied = ULiveLinkPreset::GetAppliedPresets();
		// Applied presets accumulate across calls, so the entries that were there before are cut
		// off. With one entry before and two after, only the new one is compared.
		Applied.RemoveAt(0, Before.Num());
		TArray<FString> Expected;
		if (Case.Applied)
		{
			Expected.Add(Case.Applied);
		}
		EXPECT_EQ(Applied, Expected) << TCHAR_TO_UTF8(Case.Setting);
	}
	// Even the missing and empty names must pass without a warning or an error in the editor log.
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning, EditorLog) + Log.CountAtVerbosity(ELogVerbosity::Error, EditorLog), 0);
}

TEST_F(Housekeeping, MapChangesGiveNewWorldsTheHandedOverGameMode)
{
	UWorld* World = Engine.GetEditorWorld();
	ASSERT_NE(World, nullptr);
	AWorldSettings* WorldSettings = World->GetWorldSettings();
	ASSERT_NE(WorldSettings, nullptr);
	ConstructorHelpers::FClassFinder<AGameModeBase> LevelGameMode(TEXT("/NorvoTessaly/NorvoEmptyGameMode"));
	ASSERT_TRUE(LevelGameMode.Succeeded());
	// The handed-over class is the base game mode, which differs from the level's own, so each
	// case shows which one was kept.
	UClass* const HandedOver = AGameModeBase::StaticClass();

	struct FCase
	{
		const char* Name;
		EMapChangeType Type;
		bool bHandOver;
		UClass* Before;
		UClass* After;
	};
	const FCase Cases[] = {
		{"save", EMapChangeType::SaveMap, true, nullptr, nullptr},
		{"tear-down", EMapChangeType::TearDownWorld, true, nullptr, nullptr},
		{"new map", EMapChangeType::NewMap, true, nullptr, HandedOver},
		{"loaded map", EMapChangeType::LoadMap, true, nullptr, HandedOver},
		{"level with its own game mode", EMapChangeType::LoadMap, true, LevelGameMode.Class, LevelGameMode.Class},
		{"nothing handed over", EMapChangeType::NewMap, false, nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// A new module per case, so an override set in one case cannot carry over into the
		// "nothing handed over" case.
		FNorvoVirtualProductionEditorModule CaseModule;
		if (Case.bHandOver)
		{
			CaseModule.SetGameModeOverride(HandedOver);
		}
		// The world's game mode is reset before each case, since the cases share one world.
		WorldSettings->DefaultGameMode = Case.Before;
		CaseModule.OnMapChanged(World, Case.Type);
		EXPECT_EQ(WorldSettings->DefaultGameMode.Get(), Case.After) << Case.Name;
	}

	// A change without a world still reaches the runtime module and touches no world.
	Module.SetGameModeOverride(HandedOver);
	// No expectation follows: the call must only return without touching a world.
	Module.OnMapChanged(nullptr, EMapChangeType::NewMap);
}

TEST_F(Housekeeping, PythonScriptsRunFromThePluginsPythonFolderOnly)
{
	const FString ScriptPath = ProjectPluginFolder(TEXT("Content/Python/reset_take.py"));
	WriteFile(ScriptPath, TEXT("print('reset')\n"));
	const FString FullPath = FPaths::ConvertRelativePathToFull(ScriptPath);

	struct FCase
	{
		FString ScriptName;
		FString Arguments;
		FString Command;
	};
	// The command is py, then the script's full path in quotes, then the arguments as given; with
	// no arguments the trailing space stays.
	const FCase Issued[] = {
		{TEXT("reset_take.py"), TEXT("--take \"Scene 1\" 3"), FString::Printf(TEXT("py \"%s\" --take \"Scene 1\" 3"), *FullPath)},
		{TEXT("reset_take.py"), TEXT(""), FString::Printf(TEXT("py \"%s\" "), *FullPath)},
	};
	for (const FCase& Case : Issued)
	{
		EXPECT_TRUE(Module.RunPythonScript(Case.ScriptName, Case.Arguments));
		// Asserted first, because Last on an empty array would read outside it.
		ASSERT_GT(GEngine->GetExecutedCommands().Num(), 0);
		EXPECT_EQ(GEngine->GetExecutedCommands().Last(), Case.Command);
	}

	// Names that do not name a file of the Python folder itself: the project's DefaultGame.ini exists four levels up.
	const TCHAR* const Refused[] = {TEXT("missing.py"), TEXT("../../../../Config/DefaultGame.ini"), TEXT(".."), TEXT("..\\reset_take.py"), TEXT("reset_take.py\" x")};
	// Counted once, so the final check proves that none of the refused names issued any command.
	const int32 CommandsBefore = GEngine->GetExecutedCommands().Num();
	for (const TCHAR* ScriptName : Refused)
	{
		EXPECT_FALSE(Module.RunPythonScript(ScriptName, TEXT("args"))) << TCHAR_TO_UTF8(ScriptName);
		EXPECT_TRUE(Log.Contains(FString(TEXT("Could not find the script directory for ")) + ScriptName, EditorLog, ELogVerbosity::Error)) << TCHAR_TO_UTF8(ScriptName);
	}
	EXPECT_EQ(GEngine->GetExecutedCommands().Num(), CommandsBefore);
}

TEST_F(Housekeeping, RecordersAreConnectedOnlyWhenEnabledAndListed)
{
	Settings->bHasRecorder = false;
	Settings->RecorderIps = {TEXT("127.0.0.1")};
	Module.ConnectRecorders();
	// With the recorder disabled, even a listed address must produce no editor-log line at all.
	EXPECT_EQ(Log.GetLines().FilterByPredicate([](const FCapturedLogLine& Line) { return Line.Category == EditorLog; }).Num(), 0);

	Settings->bHasRecorder = true;
	Settings->RecorderIps.Reset();
	Module.ConnectRecorders();
	EXPECT_TRUE(Log.Contains(TEXT("Please add recorder(s) IP addresse(s) in NorvoVirtualProductionSettings"), EditorLog, ELogVerbosity::Warning));
}

TEST_F(Housekeeping, EachRecorderReportsItsConnection)
{
	ASSERT_TRUE(INorvoVirtualProduction::Get().ApplySettings());
	ASSERT_NE(INorvoVirtualProduction::Get().ApiRecorderManager, nullptr);

	const std::string Answering = NorvoTest::MakeRandomLoopbackAddress();
	std::string Silent = NorvoTest::MakeRandomLoopbackAddress();
	// The two addresses must differ, or the silent recorder would reach the listening peer.
	while (Silent == Answering)
	{
		Silent = NorvoTest::MakeRandomLoopbackAddress();
	}
	NorvoTest::FLinePeer Recorder;
	// Only this address listens on the recorder port, so a connection to the other is refused.
	ASSERT_TRUE(Recorder.Listen(Answering, norvo::Video::RecorderManager::RecorderPort));

	Settings->bHasRecorder = true;
	Settings->RecorderIps = {UTF8_TO_TCHAR(Answering.c_str()), UTF8_TO_TCHAR(Silent.c_str())};
	Module.ConnectRecorders();
	ASSERT_TRUE(Recorder.Accept(3000));

	const FString Connected = FString::Printf(TEXT("Recorder connected (%s)"), UTF8_TO_TCHAR(Answering.c_str()));
	const FString Failed = FString::Printf(TEXT("Failed to connect to recorder: %s: connection refused"), UTF8_TO_TCHAR(Silent.c_str()));
	// The reports can arrive after ConnectRecorders returns, so the test waits up to 5.0 for both
	// lines before failing.
	EXPECT_TRUE(Engine.WaitUntil([&] { return Log.Contains(Connected, EditorLog, ELogVerbosity::Log) && Log.Contains(Failed, EditorLog, ELogVerbosity::Error); }, 5.0))
		<< TCHAR_TO_UTF8(*Log.Dump());
	// Each recorder reports exactly once, whether it connected or failed.
	EXPECT_EQ(Log.Count(TEXT("Recorder connected"), EditorLog), 1);
	EXPECT_EQ(Log.Count(TEXT("Failed to connect to recorder"), EditorLog), 1);
}

TEST_F(Housekeeping, KeyerReconnectAsksTheManagerForAFirstTickAgain)
{
	UNorvoMultiCameraManager* MultiCameraManager = UNorvoMultiCameraManager::Get();
	ASSERT_NE(MultiCameraManager, nullptr);

	struct FCase
	{
		bool bHasKeyer;
		const TCHAR* Address;
		bool bFirstTick;
	};
	// Only an enabled keyer with a non-empty address asks for a first tick again; a disabled keyer
	// or an empty address leaves the flag as it was.
	const FCase Cases[] = {
		{false, TEXT("127.0.0.1"), false},
		{true, TEXT(""), false},
		{true, TEXT("127.0.0.1"), true},
	};
	for (const FCase& Case : Cases)
	{
		Settings->bHasKeyer = Case.bHasKeyer;
		Settings->KeyerIpAddress = Case.Address;
		// The flag is cleared before each case, so only this call to ReconnectKeyer can set it.
		MultiCameraManager->SetKeyerFirstTick(false);
		Module.ReconnectKeyer();
		EXPECT_EQ(MultiCameraManager->IsKeyerFirstTick(), Case.bFirstTick) << Case.bHasKeyer << " " << TCHAR_TO_UTF8(Case.Address);
	}
}
