/*
 * Tests the editor module's operations on a running editor engine, and the take metadata record
 * with its text file. The fixture gives each test the loaded module and a log capture that records
 * from the fixture's construction, so tests check outcomes by the messages they log. Covered are
 * world selection across game, play-in-editor and editor worlds, the viewport actor lock, level
 * loading limited to the maps folder, the level sequence rate console variables, camera settings
 * storage and listeners, metadata tags and their replacement in a sequence, and the take recorder
 * panel. Most of the file checks how WriteMetadataToFile builds, places and refuses the text file,
 * never overwriting and leaving nothing behind on failure.
 */
#include "CoreMinimal.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "LevelEditorViewport.h"
#include "UObject/GarbageCollection.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoCallerPaths.h"
#include "NorvoEditorWorld.h"
#include "Takes/NorvoTakeMetaData.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Recorder/TakeRecorderPanel.h"
#include "TakeMetaData.h"
#include "UObject/Package.h"
#include "ScopedFileSizeLimit.h"
#include "Stage/NorvoStageManager.h"
#include "TestFolderTree.h"
#include "TestTempDirectory.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Guid.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
	class EditorOperations : public FNorvoEngineTest
	{
	protected:
		// Asserts if the module is not loaded; every test here runs inside the fixture's editor
		// engine.
		static FNorvoVirtualProductionEditorModule& Editor()
		{
			return FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
		}

		// Records from the fixture's construction, so a test calls Clear before a step whose
		// messages it checks on their own.
		FLogCapture Log;
	};

	FString ConsoleValue(const TCHAR* Name)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		// A variable that does not exist reads "<missing>", which matches no expected value, so
		// the comparison fails instead of crashing.
		return Variable ? Variable->GetString() : FString(TEXT("<missing>"));
	}
}

TEST_F(EditorOperations, TheWorldIsTheLaterOfTwoGameWorldsThenPlayInEditorThenTheEditorsWorld)
{
	UWorld* EditorWorld = Engine.GetEditorWorld();
	EXPECT_EQ(Editor().GetWorld(), EditorWorld);
	// Before any game world exists, neither a game nor a play-in-editor world is found, so the
	// module falls back to the editor world.
	EXPECT_EQ(FindGameOrPlayInEditorWorld(), nullptr);

	UWorld* First = UWorld::CreateWorld(EWorldType::Game, false, TEXT("FirstGame"));
	UWorld* Second = UWorld::CreateWorld(EWorldType::Game, false, TEXT("SecondGame"));
	// Contexts are made in this order, and the module must pick the one made last.
	GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(First);
	GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(Second);
	EXPECT_EQ(Editor().GetWorld(), Second) << "the later game world";

	ASSERT_TRUE(Engine.StartPlayInEditor());
	EXPECT_TRUE(Editor().IsPlayInEditor());
	// Once a play-in-editor session runs, its world is returned ahead of both game worlds.
	EXPECT_EQ(Editor().GetWorld(), Engine.GetPlayWorld()) << "a play-in-editor world ends the walk";
	// Starting a session while the engine already runs one is refused with a warning, not a second
	// session.
	Editor().PlayInEditor();
	EXPECT_TRUE(Log.Contains(TEXT("A PIE session already running"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning));
	ASSERT_TRUE(Engine.StopPlayInEditor());
	// The engine stopped the session just above, so the module has nothing to stop and says so.
	Editor().StopPlayInEditor();
	EXPECT_TRUE(Log.Contains(TEXT("There is no PIE session to stop"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning));

	// The contexts go before their worlds, so no context is left pointing at a destroyed world;
	// with both gone the editor world is returned again.
	GEngine->DestroyWorldContext(Second);
	GEngine->DestroyWorldContext(First);
	First->DestroyWorld(false);
	Second->DestroyWorld(false);
	EXPECT_EQ(Editor().GetWorld(), EditorWorld);
}

TEST_F(EditorOperations, TheViewportLockIsTheFirstLockedViewportsActor)
{
	AActor* Camera = Engine.GetEditorWorld()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	AActor* Other = Engine.GetEditorWorld()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Camera, nullptr);
	ASSERT_NE(Other, nullptr);
	// Two viewport clients, with index 0 made first, which the checks below treat as the first
	// viewport.
	TArray<TUniquePtr<FLevelEditorViewportClient>> Viewports;
	Viewports.Add(MakeUnique<FLevelEditorViewportClient>());
	Viewports.Add(MakeUnique<FLevelEditorViewportClient>());
	EXPECT_FALSE(Editor().IsViewportLockedToActor(Camera->GetFName())) << "nothing locked";

	// Only the second viewport is locked, so the search goes past the unlocked first one.
	Viewports[1]->SetActorLock(Camera);
	EXPECT_TRUE(Editor().IsViewportLockedToActor(Camera->GetFName())) << "the first viewport is not locked: the second one counts";
	Viewports[0]->SetActorLock(Other);
	// Once both are locked, the answer comes from the first locked viewport alone, so Camera no
	// longer counts.
	EXPECT_FALSE(Editor().IsViewportLockedToActor(Camera->GetFName())) << "the first locked viewport decides";
	EXPECT_TRUE(Editor().IsViewportLockedToActor(Other->GetFName()));
	Other->Destroy();
	// Collecting garbage makes the destroyed actor's lock point at nothing, so the search goes
	// past it to the second viewport's lock on Camera.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_TRUE(Editor().IsViewportLockedToActor(Camera->GetFName())) << "a lock on an actor that went away counts for nothing";
}

TEST_F(EditorOperations, LoadLevelRefusesNamesOutsideTheMapsFolderAndMapsThatDoNotExist)
{
	// A map the escaping names would reach, and one the maps folder holds.
	UWorld* Before = Engine.GetEditorWorld();
	// Saves the editor world twice: one map just above the maps folder that the escaping names
	// would reach, and one inside it that may be loaded.
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SaveMap(Before, TEXT("/Game/StarterContent/Outside")));
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SaveMap(Before, TEXT("/Game/StarterContent/Maps/Other")));

	// Every way out of the maps folder: parent steps with either separator, a subfolder, a bare
	// "..", an empty name, an absolute path and a drive-relative name.
	const TCHAR* const Escaping[] = {TEXT("../Outside.umap"), TEXT("..\\Outside.umap"), TEXT("Sub/Outside.umap"), TEXT(".."), TEXT(""), TEXT("/tmp/Outside.umap"), TEXT("C:Outside.umap")};
	for (const TCHAR* Map : Escaping)
	{
		// Cleared for each name so the refusal found belongs to that name.
		Log.Clear();
		EXPECT_FALSE(Editor().LoadLevel(Map)) << TCHAR_TO_UTF8(Map);
		EXPECT_TRUE(Log.Contains(TEXT("Refused to load the map"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(Map);
	}
	// A plain name for a map that is not there passes the name check and fails when the file is
	// looked up.
	EXPECT_FALSE(Editor().LoadLevel(TEXT("Missing.umap")));
	EXPECT_TRUE(Log.Contains(TEXT("Failed find file : ")));
	// "Other" without ".umap" is not found, since the given name is used as the file name with no
	// extension added.
	EXPECT_FALSE(Editor().LoadLevel(TEXT("Other"))) << "the extension is part of the name";
	// None of the refused loads above replaced the editor world.
	EXPECT_EQ(Engine.GetEditorWorld(), Before);

	EXPECT_TRUE(Editor().LoadLevel(TEXT("Other.umap"))) << TCHAR_TO_UTF8(*Log.Dump());
	ASSERT_NE(Engine.GetEditorWorld(), nullptr);
	EXPECT_EQ(Engine.GetEditorWorld()->GetMapName(), TEXT("Other"));
}

TEST_F(EditorOperations, LevelSequencesFollowTheTimecodeRateWithWholeTicksAFrameAndNumberAWholeDayOfThem)
{
	struct FCase
	{
		FFrameRate Rate;
		const TCHAR* Display;
		const TCHAR* Ticks;
	};
	// A thousand ticks a frame up to 24 frames a second; above, the most ticks a frame that number a day and fifty
	// minutes in an int32, with whole ticks a second where the rate allows. An NTSC rate takes the ticks a frame of the
	// whole rate it is named after: 24000000/1001 ticks a second at each of them, as 24000 at the whole rates.
	const FCase Cases[] = {
		{FFrameRate(24000, 1001), TEXT("23.98fps"), TEXT("24000000/1001")},
		{FFrameRate(24, 1), TEXT("24fps"), TEXT("24000fps")},
		{FFrameRate(25, 1), TEXT("25fps"), TEXT("24000fps")},
		{FFrameRate(25000, 1000), TEXT("25fps"), TEXT("24000fps")},
		{FFrameRate(30000, 1001), TEXT("29.97fps"), TEXT("24000000/1001")},
		{FFrameRate(30, 1), TEXT("30fps"), TEXT("24000fps")},
		{FFrameRate(48000, 1001), TEXT("47.95fps"), TEXT("24000000/1001")},
		{FFrameRate(48, 1), TEXT("48fps"), TEXT("24000fps")},
		{FFrameRate(50, 1), TEXT("50fps"), TEXT("24000fps")},
		{FFrameRate(60000, 1001), TEXT("59.94fps"), TEXT("24000000/1001")},
		{FFrameRate(60, 1), TEXT("60fps"), TEXT("24000fps")},
		{FFrameRate(120000, 1001), TEXT("119.88fps"), TEXT("24000000/1001")},
		{FFrameRate(120, 1), TEXT("120fps"), TEXT("24000fps")},
		{FFrameRate(10, 1), TEXT("10fps"), TEXT("10000fps")},
		// Not cut down to 29: a fractional rate stays what it is.
		{FFrameRate(2997, 100), TEXT("2997/100"), TEXT("23976fps")},
		// Its two decimals (24.98) would read back as another rate: given as the fraction it is.
		{FFrameRate(25000, 1001), TEXT("25000/1001"), TEXT("24000000/1001")},
		// No whole ticks a second number the day, and 801 ticks a frame (which would) need more than an int32 to write.
		{FFrameRate(2997003, 100000), TEXT("2997003/100000"), TEXT("2997003/125")},
	};
	// A day and fifty minutes is 89400 seconds; at 24000 ticks a second that is 2145600000 ticks,
	// which stays under MAX_int32.
	const double SecondsToNumber = 24 * 3600 + 50 * 60;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.Rate.Numerator << "/" << Case.Rate.Denominator);
		// The current frame time carries the timecode rate that InitLevelSequenceFrameRate reads.
		FApp::SetCurrentFrameTime(FQualifiedFrameTime(FFrameTime(0), Case.Rate));
		Editor().InitLevelSequenceFrameRate();
		EXPECT_EQ(ConsoleValue(TEXT("LevelSequence.DefaultDisplayRate")), Case.Display);
		EXPECT_EQ(ConsoleValue(TEXT("LevelSequence.DefaultTickResolution")), Case.Ticks);

		// What a new sequence gets: the timecode's rate, a whole number of ticks a frame of it (so that a take, which
		// starts on its timecode's tick, starts on a frame), and a day and fifty minutes of ticks as int32 frames.
		ULevelSequence* Sequence = NewObject<ULevelSequence>(GetTransientPackage());
		// A new sequence takes its display rate and tick resolution from the two console variables
		// set above.
		Sequence->Initialize();
		const FFrameRate Display = Sequence->GetMovieScene()->GetDisplayRate();
		const FFrameRate Ticks = Sequence->GetMovieScene()->GetTickResolution();
		// Each rate being a multiple of the other means they are equal in value, so 25000/1000
		// passes against a display rate of 25/1.
		EXPECT_TRUE(Display.IsMultipleOf(Case.Rate) && Case.Rate.IsMultipleOf(Display)) << Display.Numerator << "/" << Display.Denominator;
		EXPECT_TRUE(Ticks.IsMultipleOf(Display)) << Ticks.Numerator << "/" << Ticks.Denominator;
		EXPECT_LE(SecondsToNumber * Ticks.AsDecimal(), (double)MAX_int32);
	}
}

TEST_F(EditorOperations, CameraSettingsListenersAndTheStoredSettingsObject)
{
	// Any object that does not implement the camera settings interface serves as a listener that
	// must be refused.
	UObject* NotAListener = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	EXPECT_FALSE(Editor().SubscribeCameraSettings(NotAListener)) << "no camera connected";
	EXPECT_EQ(Editor().GetCameraSettings(), nullptr);

	UNorvoCameraSettings* Older = NewObject<UNorvoCameraSettings>(GetTransientPackage());
	UNorvoCameraSettings* Newer = NewObject<UNorvoCameraSettings>(GetTransientPackage());
	Editor().SetCameraSettings(Older);
	// The settings set last become the stored ones, with the older kept behind them.
	Editor().SetCameraSettings(Newer);
	EXPECT_FALSE(Editor().SubscribeCameraSettings(NotAListener)) << "it does not implement the camera settings interface";
	EXPECT_FALSE(Editor().SubscribeCameraSettings(nullptr));
	// A listener that was never subscribed cannot be unsubscribed.
	EXPECT_FALSE(Editor().UnsubscribeCameraSettings(NotAListener));

	// The older camera disconnecting leaves the newer one's settings in place.
	Older->Disconnect();
	EXPECT_EQ(Editor().GetCameraSettings(), Newer);
	Newer->Disconnect();
	// Once both cameras have disconnected, no settings are stored.
	EXPECT_EQ(Editor().GetCameraSettings(), nullptr);
}

TEST_F(EditorOperations, TakeMetadataTagsAndItsReplacementInTheSequence)
{
	ULevelSequence* Sequence = NewObject<ULevelSequence>(GetTransientPackage());
	Sequence->Initialize();
	// Engine metadata added first, so the test can check that adding the module's record leaves it
	// in place.
	UTakeMetaData* EngineMetaData = Sequence->FindOrAddMetaData<UTakeMetaData>();

	UNorvoTakeMetaData* Fresh = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	TArray<UObject::FAssetRegistryTag> Tags;
	Fresh->ExtendAssetRegistryTags(Tags);
	// A fresh record describes eleven tags; the fifth holds a vector and the sixth a rotator, each
	// written with its zero value.
	ASSERT_EQ(Tags.Num(), 11);
	EXPECT_EQ(Tags[0].Name, FName(TEXT("TakeMetaData_NorvoLivelinkSubjectName")));
	EXPECT_EQ(Tags[4].Value, TEXT("X=0.000 Y=0.000 Z=0.000"));
	EXPECT_EQ(Tags[4].Type, UObject::FAssetRegistryTag::TT_Dimensional);
	EXPECT_EQ(Tags[5].Value, TEXT("P=0.000000 Y=0.000000 R=0.000000"));
	TMap<FName, UObject::FAssetRegistryTagMetadata> Described;
	Fresh->ExtendAssetRegistryTagMetaData(Described);
	// Describing twice must replace the earlier entries, so the map still holds eleven.
	Fresh->ExtendAssetRegistryTagMetaData(Described);
	EXPECT_EQ(Described.Num(), 11) << "described again, replaced";
	EXPECT_EQ(Described[UNorvoTakeMetaData::AssetRegistryTag_NorvoUnrealMap].DisplayName.ToString(), TEXT("Unreal Map Name"));

	// The leading empty entry is left out while the one between "a" and "b" stays as an empty
	// field, giving "a,,b".
	Fresh->SetExtraData({TEXT(""), TEXT("a"), TEXT(""), TEXT("b")});
	EXPECT_EQ(Fresh->GetExtraDataAsCSV(), TEXT("a,,b"));
	Fresh->SetTranslationOffset(FVector(1.f, 2.5f, -3.f));
	EXPECT_EQ(Fresh->GetTranslationOffset(), TEXT("X=1.000 Y=2.500 Z=-3.000"));

	// Two additions to the same sequence must leave a single record of the module's class, holding
	// the later data.
	Editor().AddTakeMetaData(Sequence, {TEXT("Cam|one")});
	Editor().AddTakeMetaData(Sequence, {TEXT("Cam|two")});
	int32 Records = 0;
	for (UObject* MetaData : Sequence->GetMetaDataObjects())
	{
		Records += MetaData && MetaData->GetClass() == UNorvoTakeMetaData::StaticClass() ? 1 : 0;
	}
	EXPECT_EQ(Records, 1) << "a later record replaces the earlier one";
	ASSERT_NE(Sequence->FindMetaData<UNorvoTakeMetaData>(), nullptr);
	EXPECT_EQ(Sequence->FindMetaData<UNorvoTakeMetaData>()->GetExtraDataAsCSV(), TEXT("Cam|two"));
	// The record is owned by the sequence, not by the transient package.
	EXPECT_EQ(Sequence->FindMetaData<UNorvoTakeMetaData>()->GetOuter(), Sequence);
	EXPECT_EQ(Sequence->FindMetaData<UTakeMetaData>(), EngineMetaData) << "other metadata stays";
	EXPECT_TRUE(Sequence->FindMetaData<UNorvoTakeMetaData>()->GetUnrealMapName().IsEmpty()) << "recorded outside play in the editor";
}

TEST_F(EditorOperations, TheMetadataTextFileReadsTheCameraAndTimecodeFromItsNameAndNeverOverwrites)
{
	UNorvoTakeMetaData* Record = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	// Extra data entries are "camera|text": the entry for the camera named at the start of the
	// file name is written without its camera, other cameras as "Cam2: late", an empty camera as
	// the text alone, and an entry with no bar as an empty line.
	Record->SetExtraData({TEXT("Cam1|focus"), TEXT("Cam2|late"), TEXT("|all"), TEXT("nobar")});
	Record->SetCameraData(TEXT("{\"Lens\": {\"Model\": \"X\"}, \"Name\": \"A\"}"));
	UTakeMetaData* Take = NewObject<UTakeMetaData>(GetTransientPackage());
	Take->SetSlate(TEXT("Scene"));
	Take->SetTakeNumber(1);
	Take->SetTimestamp(FDateTime(2024, 3, 5, 14, 7, 9));

	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Timecode;
		const TCHAR* ExtraLines;
	};
	// The timecode comes from the last part of the file name, with dashes read as colons. A bare
	// file name gives no timecode and no camera, and a name without a camera part still gives the
	// timecode.
	const FCase Cases[] = {
		{TEXT("C:\\Takes\\Cam1_Scene_01_10-00-00-00.txt"), TEXT("10:00:00:00"), TEXT("focus\r\nCam2: late\r\nall\r\n\r\n")},
		{TEXT("C:/Takes/Cam1_Scene_01_10-00-00-00.txt"), TEXT("10:00:00:00"), TEXT("focus\r\nCam2: late\r\nall\r\n\r\n")},
		{TEXT("Cam1_Scene_01_10-00-00-00.txt"), TEXT(""), TEXT("Cam1: focus\r\nCam2: late\r\nall\r\n\r\n")},
		{TEXT("C:/Takes/Scene_10-00-00-00.txt"), TEXT("10:00:00:00"), TEXT("Cam1: focus\r\nCam2: late\r\nall\r\n\r\n")},
		// A take saved under a taken name: the number after the timecode is no part of it.
		{TEXT("C:/Takes/Cam1_Scene_01_10-00-00-00_2.txt"), TEXT("10:00:00:00"), TEXT("focus\r\nCam2: late\r\nall\r\n\r\n")},
		{TEXT("C:/Takes/Cam1_Scene_01_10-00-00-00_12.txt"), TEXT("10:00:00:00"), TEXT("focus\r\nCam2: late\r\nall\r\n\r\n")},
	};
	for (const FCase& Case : Cases)
	{
		// Builds the text without writing it, so the name handling can be checked for any path
		// form.
		const FString Text = UNorvoTakeMetaData::BuildMetadataText(*Record, *Take, Case.Path);
		EXPECT_TRUE(Text.Contains(FString(TEXT("\r\nStart Timecode: ")) + Case.Timecode + TEXT("\r\n"))) << TCHAR_TO_UTF8(Case.Path);
		EXPECT_TRUE(Text.EndsWith(FString(TEXT("Camera Data:\r\n    Lens:\r\n        Model: X\r\n    Name: A\r\n")) + Case.ExtraLines)) << TCHAR_TO_UTF8(*Text);
		// The timestamp is written with its date and time fields separated by dots.
		EXPECT_TRUE(Text.Contains(TEXT("\r\nTimestamp: 2024.03.05-14.07.09\r\n"))) << TCHAR_TO_UTF8(*Text);
	}

	const FString File = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Cam1_Scene_01_10-00-00-00.txt"));
	// Without a take there is nothing to write, and no file is made.
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, nullptr, File));
	EXPECT_FALSE(FPaths::FileExists(File));
	ASSERT_TRUE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, File));
	Take->SetSlate(TEXT("Changed"));
	// The slate was changed before this write, so the file keeps "Scene" only if the write left it
	// alone.
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, File)) << "an existing file stays as it was";
	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *File));
	EXPECT_TRUE(Written.Contains(TEXT("\r\nSlate: Scene\r\n")));
	IFileManager::Get().Delete(*File);

	// A disk that fills up while the file is written leaves neither the file nor a part of it.
	{
		// Writes fail once a file would pass 64 bytes, which stands for a disk filling up, and the
		// limit lasts only for this block.
		FScopedFileSizeLimit FullDisk(64);
		EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, File));
	}
	EXPECT_FALSE(FPaths::FileExists(File));
	TArray<FString> Leftovers;
	// Looks for a leftover temporary file in the folder the metadata would have gone to.
	IFileManager::Get().FindFiles(Leftovers, *(FPaths::ProjectSavedDir() / TEXT("*.tmp")), true, false);
	EXPECT_EQ(Leftovers, TArray<FString>());

	// Beneath a file no file can be made.
	Log.Clear();
	const FString NotAFolder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("NotAFolder"));
	// A plain file where a folder is needed, so no file can be made beneath it.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *NotAFolder));
	const FString Unwritable = FPaths::Combine(NotAFolder, TEXT("Cam1_Scene_01_10-00-00-00.txt"));
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Unwritable));
	EXPECT_TRUE(Log.Contains(TEXT("Could not save file to ") + Unwritable + TEXT(". Check this location exists."), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
	IFileManager::Get().Delete(*NotAFolder);
}

TEST_F(EditorOperations, TheMetadataTextFileIsANewTextFileWhereverTheCallerNamesItWithEachFieldOnItsLine)
{
	UNorvoTakeMetaData* Record = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	UTakeMetaData* Take = NewObject<UTakeMetaData>(GetTransientPackage());
	FTestTempDirectory Elsewhere;
	// A temporary folder outside the project, removed when the test ends.
	const FString Outside = UTF8_TO_TCHAR(Elsewhere.Path().c_str());
	const FString BaseDir = FPlatformProcess::BaseDir();
	// Relative names land in the engine's base folder, which lasts beyond the test, so a new GUID
	// keeps each run's files apart.
	const FString Unique = FGuid::NewGuid().ToString();

	// Where scripts and widgets put it: a full path outside the project, with either separator (on Linux "\" is read as
	// "/", as the engine reads it), or a relative one, a bare file name too, taken from the engine's base folder as
	// the engine takes every relative path. Folders it lacks are made.
	struct FPlace
	{
		FString Given;
		FString Written;
	};
	const FPlace Places[] = {
		{Outside / TEXT("Takes/Cam1_Scene_01_10-00-00-00.txt"), Outside / TEXT("Takes/Cam1_Scene_01_10-00-00-00.txt")},
		{Outside.Replace(TEXT("/"), TEXT("\\")) + TEXT("\\Back\\Cam1_Scene_01_10-00-00-01.txt"), Outside / TEXT("Back/Cam1_Scene_01_10-00-00-01.txt")},
		{TEXT("Cam1_Scene_01_10-00-00-02_") + Unique + TEXT(".txt"), BaseDir / TEXT("Cam1_Scene_01_10-00-00-02_") + Unique + TEXT(".txt")},
		{TEXT("Takes-") + Unique + TEXT("\\Cam1_Scene_01_10-00-00-03.txt"), BaseDir / TEXT("Takes-") + Unique + TEXT("/Cam1_Scene_01_10-00-00-03.txt")},
		// A full path's way up is resolved once, and the file goes where the resolved path says: Day1 is never made.
		{Outside / TEXT("Takes/Day1/../Day2/./Cam1_Scene_01_10-00-00-04.txt"), Outside / TEXT("Takes/Day2/Cam1_Scene_01_10-00-00-04.txt")},
	};
	for (const FPlace& Place : Places)
	{
		EXPECT_TRUE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Place.Given)) << TCHAR_TO_UTF8(*Place.Given) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
		FString Written;
		EXPECT_TRUE(FFileHelper::LoadFileToString(Written, *Place.Written)) << TCHAR_TO_UTF8(*Place.Written);
		// The first line names the path as the caller gave it, not as it was resolved.
		EXPECT_TRUE(Written.StartsWith(TEXT("Metadata Filename: ") + Place.Given + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Written);
		// Never over a file: the second write leaves the first as it was.
		Take->SetSlate(TEXT("Changed"));
		EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Place.Given)) << TCHAR_TO_UTF8(*Place.Given);
		// Puts the slate back for the next place, so each place writes the same text.
		Take->SetSlate(FString());
		FString Again;
		EXPECT_TRUE(FFileHelper::LoadFileToString(Again, *Place.Written));
		EXPECT_EQ(Again, Written);
	}
	// The path through Day1 was resolved before any folder was made, so Day1 never existed.
	EXPECT_FALSE(FPaths::DirectoryExists(Outside / TEXT("Takes/Day1")));
	// Removes what the relative places made in the base folder and what the full paths made
	// outside.
	IFileManager::Get().Delete(*(BaseDir / TEXT("Cam1_Scene_01_10-00-00-02_") + Unique + TEXT(".txt")));
	IFileManager::Get().DeleteDirectory(*(BaseDir / TEXT("Takes-") + Unique), false, true);
	IFileManager::Get().DeleteDirectory(*(Outside / TEXT("Takes")), false, true);
	IFileManager::Get().DeleteDirectory(*(Outside / TEXT("Back")), false, true);

	// Only a new text file of its own, named by plain names: never a config file or a package, never a folder named
	// like one, never a spelling the engine would read as another path. Each is refused with its reason and makes nothing.
	const FString Saved = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir());
	const FString Project = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	// A NUL would end the path where the system reads it: "Take.umap" rather than "Take.umap<NUL>.txt".
	FString WithNul = Outside / TEXT("Take.umapX.txt");
	// "Take.umapX.txt" has its "X" at five from the end, so this puts a NUL in place of the "X".
	WithNul[WithNul.Len() - 5] = 0;
	FString TooDeep = TEXT("d");
	// TooDeep ends with one more part than the deepest any platform allows, before Outside and the
	// file name are added.
	for (int32 Level = 0; Level < NorvoCallerPaths::MaxDepthOfAnyPlatform; ++Level)
	{
		TooDeep /= TEXT("d");
	}
	struct FRefused
	{
		FString Path;
		const TCHAR* Reason;
	};
	const FRefused Refused[] = {
		// The forms of a Windows path: no drive here, and no other file's stream anywhere.
		{TEXT("C:\\Takes\\Cam1_Scene_01_10-00-00-00.txt"), TEXT("starts with a drive (\"C:\"), which paths on this platform do not have")},
		{TEXT("C:/Takes/Cam1_Scene_01_10-00-00-00.txt"), TEXT("starts with a drive (\"C:\")")},
		{Outside / TEXT("Take.txt:Zone.Identifier"), TEXT("holds a \":\"")},
		{Saved / TEXT("Config/Linux/Engine.ini"), TEXT("a take metadata file is a text file (.txt) with a name")},
		{FPaths::ConvertRelativePathToFull(FPaths::ProjectConfigDir()) / TEXT("DefaultInput.ini"), TEXT("a take metadata file is a text file (.txt) with a name")},
		{FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()) / TEXT("Maps/New.umap"), TEXT("a take metadata file is a text file (.txt) with a name")},
		{Outside / TEXT(".TXT"), TEXT("a take metadata file is a text file (.txt) with a name")},
		{Outside / TEXT("Take.txt."), TEXT("ends in a dot or a blank")},
		{Outside / TEXT("Take.txt "), TEXT("ends in a dot or a blank")},
		{Outside / TEXT("Take.tx./t"), TEXT("ends in a dot or a blank")},
		{TEXT("/../Take.txt"), TEXT("goes up past the start")},
		{Outside / TEXT("..1/Take.txt"), TEXT("starts with \"..\"")},
		{Outside / TEXT(".../Take.txt"), TEXT("starts with \"..\"")},
		{Outside + TEXT("//Take.txt"), TEXT("empty part")},
		{Outside / TEXT("Two\nLines.txt"), TEXT("control character")},
		{WithNul, TEXT("it holds a NUL character, where the system would end the path")},
		{Outside / FString::ChrN(300, TEXT('n')) + TEXT(".txt"), TEXT("is 304 bytes long, and the system takes a name of at most 255")},
		{Outside / TooDeep / TEXT("Take.txt"), TEXT("and a path goes at most 128 deep")},
		{Outside / TEXT("Slot.sav/Take.txt"), TEXT("it would make a folder \"Slot.sav\"")},
		{Outside / TEXT("Game.ini/Take.txt"), TEXT("it would make a folder \"Game.ini\"")},
		{Outside / TEXT("Stage.uexp/Take.txt"), TEXT("it would make a folder \"Stage.uexp\"")},
		{Outside / TEXT("Binaries/UE4Editor.modules/Take.txt"), TEXT("it would make a folder \"UE4Editor.modules\"")},
		{TEXT(""), TEXT("the path is empty")},
	};
	// Snapshots of both trees, so the end of the test can show that no refused or failed write
	// made anything.
	const std::map<std::string, std::string> OutsideBefore = ReadFolderTree(Elsewhere.Path());
	const std::map<std::string, std::string> ProjectBefore = ReadFolderTree(TCHAR_TO_UTF8(*Project));
	for (const FRefused& Case : Refused)
	{
		Log.Clear();
		EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Case.Path)) << TCHAR_TO_UTF8(*Case.Path);
		// Each refusal logs the same error opening and its own reason, which is checked on its
		// own.
		EXPECT_TRUE(Log.Contains(TEXT("The take metadata is not written to"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Case.Path);
		EXPECT_TRUE(Log.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Case.Path) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	// A write that fails once its folders are made (the disk fills up) leaves none of them.
	Log.Clear();
	FString Deep = Outside / TEXT("Deep");
	// Sixteen levels of folders that the write must make before it writes the file.
	for (int32 Level = 0; Level < 16; ++Level)
	{
		Deep /= TEXT("Level");
	}
	{
		// A 16-byte limit lets the folders be made and fails the file, so what is checked is that
		// the folders made are removed again.
		FScopedFileSizeLimit FullDisk(16);
		EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Deep / TEXT("Cam1_Scene_01_10-00-00-00.txt")));
	}
	EXPECT_TRUE(Log.Contains(TEXT("Could not save file to"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));
	// A link in the file's place is never written through, nor replaced; nor is a dangling one.
	const std::string Target = Elsewhere / "Target.txt";
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("kept"), UTF8_TO_TCHAR(Target.c_str())));
	// One link to a file that exists and one to a file that does not: both sit where the metadata
	// file would go.
	ASSERT_EQ(symlink(Target.c_str(), (Elsewhere / "Linked.txt").c_str()), 0);
	ASSERT_EQ(symlink((Elsewhere / "Missing.txt").c_str(), (Elsewhere / "Dangling.txt").c_str()), 0);
	const std::map<std::string, std::string> WithLinks = ReadFolderTree(Elsewhere.Path());
	Log.Clear();
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Outside / TEXT("Linked.txt")));
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Outside / TEXT("Dangling.txt")));
	// Both links are refused without an error, in the same way as an existing file.
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0) << TCHAR_TO_UTF8(*Log.Dump());
	// The target still holds "kept" and both links are still there.
	EXPECT_EQ(ReadFolderTree(Elsewhere.Path()), WithLinks);
	for (const char* Made : {"Target.txt", "Linked.txt", "Dangling.txt"})
	{
		std::filesystem::remove(Elsewhere / Made);
	}
	// With the links removed, the outside tree is as it was before the refused cases, so neither
	// they nor the deep write left a folder or file.
	EXPECT_EQ(ReadFolderTree(Elsewhere.Path()), OutsideBefore);
	EXPECT_EQ(ReadFolderTree(TCHAR_TO_UTF8(*Project)), ProjectBefore);

	// Line breaks in any field (a caller's text) never start a line of their own: the file keeps one item a line.
	Record->SetSubjectName(TEXT("Cam\r\nManagerAddress=http://127.0.0.1:39111"));
	Record->SetCameraData(TEXT("{\"Lens\\nAllowedOrigin\": {\"Model\": \"X\\r\\n[Section]\"}}"));
	Record->SetExtraData({TEXT("Cam1|a\nb"), TEXT("x\u2028y|c")});
	Take->SetSlate(TEXT("Scene\n1"));
	Take->SetDescription(TEXT("wide\rshot\u2029two"));
	const FString File = Outside / TEXT("Lines/Cam1_Scene_01_10-00-00-00.txt");
	ASSERT_TRUE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, File));
	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *File));
	TArray<FString> Lines;
	Written.ParseIntoArray(Lines, TEXT("\r\n"), false);
	// Each line break character becomes one space, so "\r\n" turns into two spaces in "Cam
	// ManagerAddress"; the camera data's JSON escapes become breaks first and then spaces too.
	const TArray<FString> Expected = {TEXT("LiveLink Subject Name: Cam  ManagerAddress=http://127.0.0.1:39111"), TEXT("Slate: Scene 1"), TEXT("Description: wide shot two"),
		TEXT("Camera Data:"), TEXT("    Lens AllowedOrigin:"), TEXT("        Model: X  [Section]"), TEXT("a b"), TEXT("x y: c"), TEXT("")};
	for (const FString& Line : Expected)
	{
		EXPECT_TRUE(Lines.Contains(Line)) << TCHAR_TO_UTF8(*Line) << "\n" << TCHAR_TO_UTF8(*Written);
	}
	for (const FString& Line : Lines)
	{
		// No line may still hold any kind of line break, including the two Unicode separators.
		EXPECT_FALSE(Line.Contains(TEXT("\n")) || Line.Contains(TEXT("\r")) || Line.Contains(TEXT("\u2028")) || Line.Contains(TEXT("\u2029"))) << TCHAR_TO_UTF8(*Line);
	}
	EXPECT_EQ(Lines.Num(), 15 + 5 + 1) << "fifteen fixed lines, the camera data's three and the two extra lines, and the empty text after the last line end";
	IFileManager::Get().Delete(*File);
}

TEST_F(EditorOperations, AMetadataPathThroughAMissingSaveSlotMakesNoFolderAndTheSlotIsSavedLater)
{
	UNorvoTakeMetaData* Record = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	UTakeMetaData* Take = NewObject<UTakeMetaData>(GetTransientPackage());
	// The stage manager's save slot, which must not exist yet for the test to mean anything.
	const FString Slot = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) / TEXT("SaveGames/NorvoStagesSaveSlot.sav");
	IFileManager& FileManager = IFileManager::Get();
	ASSERT_FALSE(FileManager.FileExists(*Slot) || FileManager.DirectoryExists(*Slot)) << "the slot is not saved yet";

	// A path through the missing slot is refused, since writing it would make a folder with the
	// slot's name.
	EXPECT_FALSE(UNorvoTakeMetaData::WriteMetadataToFile(Record, Take, Slot / TEXT("x.txt")));
	EXPECT_TRUE(Log.Contains(TEXT("it would make a folder \"NorvoStagesSaveSlot.sav\""), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(FileManager.DirectoryExists(*Slot));

	// The slot is the stage manager's: its next save writes it.
	Log.Clear();
	// The slot is still free to be written as a file, so the refused write did not block it.
	UNorvoStageManager::Get()->SaveStages();
	EXPECT_TRUE(FileManager.FileExists(*Slot));
	EXPECT_FALSE(Log.Contains(TEXT("could not be written"))) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(EditorOperations, TheTakeRecorderPanelFromTheEditor)
{
	// Before the panel is opened: nothing can record, the take number is 0, and starting a
	// recording does nothing.
	EXPECT_FALSE(Editor().CanTakeRecorderRecord()) << "no panel";
	EXPECT_EQ(Editor().GetTakeSlateInfo().TakeNumber, 0);
	Editor().TakeRecorderStartRecording();
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());

	Editor().OpenTakeRecorder();
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	ASSERT_NE(Panel, nullptr);
	// Opening the panel gives the default slate "Scene" and take number 1.
	EXPECT_EQ(Editor().GetTakeSlate(), TEXT("Scene"));
	EXPECT_EQ(Editor().GetTakeNumber(), 1);
	// The panel has no sources, so it still cannot record.
	EXPECT_FALSE(Editor().CanTakeRecorderRecord()) << "no sources";

	ULevelSequence* Reviewed = NewObject<ULevelSequence>(GetTransientPackage());
	Reviewed->Initialize();
	// Puts the panel into reviewing a take, which the start below must not record over.
	Panel->SetupForViewing(Reviewed);
	Editor().TakeRecorderStartRecording();
	// Starting clears the take under review and switches the panel to a new recording, without
	// starting one.
	EXPECT_EQ(Panel->GetMode(), ETakeRecorderPanelMode::NewRecording) << "the pending take is cleared";
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording()) << "a reviewed take is not recorded over";
}
