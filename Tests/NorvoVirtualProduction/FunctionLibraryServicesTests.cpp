#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "LogCapture.h"
#include "EngineTestHelpers.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "ScopedFileSizeLimit.h"
#include "TestFolderTree.h"
#include "TestTempDirectory.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "UObject/UObjectGlobals.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <stdio.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	class FunctionLibraryServices : public FNorvoEngineTest
	{
	protected:
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	};
}

TEST_F(FunctionLibraryServices, CallsReachTheSettingsAndServices)
{
	Engine.StepFrames(2);
	Settings->bMultiEngineMaster = false;
	Settings->bHasTimecodeSync = false;
	Settings->bHasGenlockSync = true;
	// A follower broadcasts nothing.
	EXPECT_FALSE(UNorvoFunctionLibrary::IsMultiEngineMaster());
	EXPECT_FALSE(UNorvoFunctionLibrary::BroadcastPlayEditor());
	EXPECT_FALSE(UNorvoFunctionLibrary::BroadcastStopEditor());
	EXPECT_FALSE(UNorvoFunctionLibrary::BroadcastStartRecord());
	EXPECT_FALSE(UNorvoFunctionLibrary::BroadcastStopRecord());
	EXPECT_FALSE(UNorvoFunctionLibrary::BroadcastSelectCamera(1));
	Settings->bMultiEngineMaster = true;
	EXPECT_TRUE(UNorvoFunctionLibrary::IsMultiEngineMaster());

	EXPECT_FALSE(UNorvoFunctionLibrary::IsTimecodeSyncInSettings());
	EXPECT_TRUE(UNorvoFunctionLibrary::IsGenlockSyncInSettings());
	EXPECT_FALSE(UNorvoFunctionLibrary::StartSynchronization());
	EXPECT_FALSE(UNorvoFunctionLibrary::StopSynchronization());
	Settings->bHasTimecodeSync = true;
	EXPECT_TRUE(UNorvoFunctionLibrary::IsTimecodeSyncInSettings());
	// The manager was made while timecode sync was off: its synchronizer comes with the next refresh of its sources.
	EXPECT_FALSE(UNorvoFunctionLibrary::StartSynchronization());
	EXPECT_FALSE(UNorvoFunctionLibrary::StopSynchronization());
	UNorvoTimecodeManager::Get()->RefreshSynchronizerSources();
	ASSERT_NE(UNorvoTimecodeManager::Get()->GetTimecodeSynchronizer(), nullptr);
	// No source is used for synchronization: the synchronizer refuses to start; stopping works.
	EXPECT_FALSE(UNorvoFunctionLibrary::StartSynchronization());
	EXPECT_TRUE(UNorvoFunctionLibrary::StopSynchronization());

	EXPECT_EQ(UNorvoFunctionLibrary::GetDefaultTakeLogDirectory(), Settings->DefaultTakeLogDirectory);
	EXPECT_EQ(UNorvoFunctionLibrary::GetCamerasCount(), 1);
	EXPECT_FALSE(UNorvoFunctionLibrary::IsRenderer());
	EXPECT_FALSE(UNorvoFunctionLibrary::IsStudioPreview());
	EXPECT_FALSE(UNorvoFunctionLibrary::IsStudioProgram());
	EXPECT_FALSE(UNorvoFunctionLibrary::GetNorvoTessalyVersion().IsEmpty());
	EXPECT_TRUE(UNorvoFunctionLibrary::GetAllKynmars().IsEmpty());
	EXPECT_FALSE(UNorvoFunctionLibrary::RemoveKynmar(nullptr));
	EXPECT_TRUE(UNorvoFunctionLibrary::OpenOutputLog());

	GEngine->ClearExecutedCommands();
	UNorvoFunctionLibrary::ToggleStats();
	EXPECT_EQ(GEngine->GetExecutedCommands(), TArray<FString>({TEXT("stat unit"), TEXT("stat fps"), TEXT("stat timecode")}));
}

TEST(FunctionLibraryText, NumbersVersionsAndTheLensLine)
{
	struct FDecimalCase
	{
		float Value;
		int32 Places;
		const TCHAR* Text;
	};
	const FDecimalCase Decimals[] = {
		{2.5f, 3, TEXT("2.500")},
		{2.0f, 0, TEXT("2")},
		{1.23456f, 2, TEXT("1.23")},
		// The float nearest 1.005 lies below it.
		{1.005f, 2, TEXT("1.00")},
		{-0.5f, 1, TEXT("-0.5")},
		{3.25f, -2, TEXT("3")},
	};
	for (const FDecimalCase& Case : Decimals)
	{
		EXPECT_EQ(UNorvoFunctionLibrary::FloatToDPString(Case.Value, Case.Places), Case.Text) << Case.Value << " " << Case.Places;
	}
	// Every float is exact within 149 places (the smallest ends in its 149th digit): more are written as 149, with a
	// warning, never as the millions of digits a caller asks for.
	FLogCapture Log;
	EXPECT_EQ(UNorvoFunctionLibrary::FloatToDPString(1.5f, 20000000), TEXT("1.5") + FString::ChrN(148, TEXT('0')));
	EXPECT_TRUE(Log.Contains(TEXT("FloatToDPString: 20000000 decimal places asked for"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));
	const FString Smallest = UNorvoFunctionLibrary::FloatToDPString(std::numeric_limits<float>::denorm_min(), MAX_int32);
	EXPECT_EQ(Smallest.Len(), 151);
	EXPECT_TRUE(Smallest.StartsWith(TEXT("0.000")) && Smallest.EndsWith(TEXT("5"))) << TCHAR_TO_UTF8(*Smallest);

	EXPECT_TRUE(UNorvoFunctionLibrary::IsLatestKynmarVersion(TEXT("2663 build 7")));
	EXPECT_TRUE(UNorvoFunctionLibrary::IsLatestKynmarVersion(TEXT("2700 x")));
	EXPECT_FALSE(UNorvoFunctionLibrary::IsLatestKynmarVersion(TEXT("2662 build 7")));
	EXPECT_FALSE(UNorvoFunctionLibrary::IsLatestKynmarVersion(TEXT("2663")));
	EXPECT_EQ(UNorvoFunctionLibrary::LatestKynmarVersion(), 2663);

	FNorvoLensParameters Lens;
	Lens.K1 = 0.25f;
	Lens.K2 = -0.5f;
	Lens.Cx = 0.5f;
	Lens.Cy = 0.75f;
	const FString Line = UNorvoFunctionLibrary::MakeNukeLensLine(90.f, 36.f, Lens);
	FString F;
	FString Fx;
	ASSERT_TRUE(Line.StartsWith(TEXT("Nuke Lens Data: Sensor: (36.0 mm) F: (")));
	EXPECT_TRUE(Line.Contains(TEXT(" mm) FOV: (90.0 deg)  fx: (")));
	EXPECT_TRUE(Line.EndsWith(TEXT(" px)  Cx: (0.5) Cy: (0.75) k1: (0.25) k2: (-0.5)")));
	// F is about 18 mm and fx about 960 pixels for a 90 degree view on a 36 mm sensor.
	const int32 FStart = Line.Find(TEXT("F: (")) + 4;
	EXPECT_NEAR(FCString::Atof(*Line.Mid(FStart)), 18.0, 0.01);
	const int32 FxStart = Line.Find(TEXT("fx: (")) + 5;
	EXPECT_NEAR(FCString::Atof(*Line.Mid(FxStart)), 960.0, 0.5);

	const FTransform Parent(FRotator::ZeroRotator, FVector(10.f, 0.f, 0.f));
	const FTransform Child(FRotator::ZeroRotator, FVector(15.f, 2.f, 0.f));
	EXPECT_TRUE(UNorvoFunctionLibrary::GetRelative(Parent, Child).GetLocation().Equals(FVector(5.f, 2.f, 0.f)));
}

TEST_F(FunctionLibraryServices, WriteTextFileStaysInsideTheContentFolderAndWritesNoFileTheEngineReads)
{
	const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
	EXPECT_TRUE(UNorvoFunctionLibrary::WriteTextFile(TEXT("take notes"), TEXT("Notes/Take1.txt")));
	FString Read;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Read, *(ContentDir + TEXT("Notes/Take1.txt"))));
	EXPECT_EQ(Read, TEXT("take notes"));
	// Its missing folders are made when the write goes ahead; "\" is a separator, as the engine reads it.
	EXPECT_TRUE(UNorvoFunctionLibrary::WriteTextFile(TEXT("deep"), TEXT("Notes\\New\\Deeper/Take2.txt")));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Read, *(ContentDir + TEXT("Notes/New/Deeper/Take2.txt"))));
	EXPECT_EQ(Read, TEXT("deep"));

	// What lies beside Content, and links in it that lead out of it, into it, and onto the map.
	FString ProjectFolder = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	ProjectFolder.RemoveFromEnd(TEXT("/"));
	FTestTempDirectory Outside;
	ASSERT_EQ(symlink(Outside.Path().c_str(), TCHAR_TO_UTF8(*(ContentDir + TEXT("Out")))), 0);
	ASSERT_EQ(symlink("Maps", TCHAR_TO_UTF8(*(ContentDir + TEXT("MapsLink")))), 0);
	ASSERT_EQ(symlink("Maps/Stage.umap", TCHAR_TO_UTF8(*(ContentDir + TEXT("Notes/Map.txt")))), 0);
	const std::string Project = TCHAR_TO_UTF8(*ProjectFolder);
	const std::map<std::string, std::string> ProjectBefore = ReadFolderTree(Project);
	const std::map<std::string, std::string> OutsideBefore = ReadFolderTree(Outside.Path());
	ASSERT_EQ(ProjectBefore.count("Content/Maps/Stage.umap"), 1u);

	// Every spelling that could reach another file than the name says is refused with its reason, and changes nothing:
	// not the map, not a file beside Content, not a folder.
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Reason;
	};
	const FCase Refused[] = {
		// Collapsed once when checked ("um..//ap" became "um./ap") and once more when written ("um./ap" became "umap").
		{TEXT("Maps/Stage.um..//ap"), TEXT("its part \"Stage.um..\" ends in a dot or a blank")},
		{TEXT("Maps/Stage.um./ap"), TEXT("ends in a dot or a blank")},
		{TEXT("Maps/./Stage.umap"), TEXT("has a part \".\"")},
		{TEXT("Maps/Stage.umap. "), TEXT("ends in a dot or a blank")},
		{TEXT("Notes/notes.TMP."), TEXT("ends in a dot or a blank")},
		{TEXT("../Escaped.txt"), TEXT("starts with \"..\"")},
		{TEXT("..\\Escaped.txt"), TEXT("starts with \"..\"")},
		// The engine's collapsing takes "/..1" for a way up: "Content/..1/Escaped.txt" would be "1/Escaped.txt" beside Content.
		{TEXT("..1/Escaped.txt"), TEXT("starts with \"..\"")},
		{TEXT("Notes/..."), TEXT("starts with \"..\"")},
		{TEXT("Notes//Take1.txt"), TEXT("empty part")},
		{TEXT("Notes/"), TEXT("empty part")},
		{TEXT(""), TEXT("the path is empty")},
		{TEXT("/tmp/Escaped.txt"), TEXT("it is a full path")},
		{TEXT("\\tmp\\Escaped.txt"), TEXT("it is a full path")},
		{TEXT("C:/Escaped.txt"), TEXT("it is a full path")},
		{TEXT("Maps/Stage.umap:x"), TEXT("holds a \":\"")},
		{TEXT("Maps/STAGE~1.UMA"), TEXT("Windows short name")},
		{TEXT("Notes/Two\nLines.txt"), TEXT("control character")},
		{TEXT("Out/Escaped.txt"), TEXT("is a link, which may lead out of")},
		{TEXT("MapsLink/Stage.txt"), TEXT("is a link, which may lead out of")},
		{TEXT("Notes/Map.txt"), TEXT("is a link, which may lead out of")},
		// Maps and assets are the editor's: text replaces none. Nor does text stand where a save's temporary file would,
		// which the next start might take for a save cut short.
		{TEXT("Maps/Stage.umap"), TEXT("it would replace a package (a map or an asset) under Content")},
		{TEXT("Maps/Stage.UMAP"), TEXT("it would replace a package (a map or an asset) under Content")},
		{TEXT("Notes/New.uasset"), TEXT("it would replace a package (a map or an asset) under Content")},
		{TEXT("Maps/Stage.umap.tmp"), TEXT("saves name their temporary files so (.tmp)")},
		{TEXT("LiveLink/Norvo.uasset.0000000100000001.tmp"), TEXT("saves name their temporary files so (.tmp)")},
		// Nor a config file, a descriptor, a module list, a save slot or a package's export or bulk data, which the
		// engine writes and reads back.
		{TEXT("Notes/Settings.INI"), TEXT("it is named like a file of the engine's")},
		{TEXT("Saved/SaveGames/NorvoStagesSaveSlot.sav"), TEXT("it is named like a file of the engine's")},
		{TEXT("Maps/Stage.uexp"), TEXT("it is named like a file of the engine's")},
		{TEXT("Maps/Stage.UBULK"), TEXT("it is named like a file of the engine's")},
		{TEXT("Notes/UE4Editor.modules"), TEXT("it is named like a file of the engine's")},
		// No folder of a package's, a config file's or a module list's name.
		{TEXT("Maps/New.umap/Notes.txt"), TEXT("it would make a folder \"New.umap\"")},
		{TEXT("Notes/Settings.ini/Notes.txt"), TEXT("it would make a folder \"Settings.ini\"")},
		{TEXT("Notes/New/UE4Editor.modules/Notes.txt"), TEXT("it would make a folder \"UE4Editor.modules\"")},
	};
	FLogCapture Log;
	for (const FCase& Case : Refused)
	{
		Log.Clear();
		EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(TEXT("Begin Package Version=1\nEnd Package\n"), Case.Name)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Log.Count(TEXT("WriteTextFile does not write"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 1) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Log.Contains(Case.Reason)) << TCHAR_TO_UTF8(Case.Name) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(ReadFolderTree(Project), ProjectBefore);
	EXPECT_EQ(ReadFolderTree(Outside.Path()), OutsideBefore);
	EXPECT_FALSE(FPaths::FileExists(TEXT("/tmp/Escaped.txt")));

	// A folder of that name exists: the write fails.
	EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(TEXT("x"), TEXT("Notes")));
	// A name longer than any the system takes is refused before any of the folders above it is made.
	FString Deep = TEXT("Deep");
	for (int32 Level = 0; Level < 16; ++Level)
	{
		Deep += TEXT("/Level");
	}
	EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(TEXT("x"), Deep / FString::ChrN(300, TEXT('n')) + TEXT(".txt")));
	// A disk that fills up while the file is written again leaves the file as it was, and no part of the new text; a
	// write that fails so once it has made its folders leaves none of them.
	{
		FScopedFileSizeLimit FullDisk(64);
		EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(FString::ChrN(4096, TEXT('y')), TEXT("Notes/Take1.txt")));
		EXPECT_FALSE(UNorvoFunctionLibrary::WriteTextFile(FString::ChrN(4096, TEXT('y')), TEXT("Notes/Full/Take1.txt")));
	}
	EXPECT_EQ(ReadFolderTree(Project), ProjectBefore);
}

TEST(FunctionLibraryKeyPress, AGamesPlayerGetsThePressFromTheQueueAndNoRelease)
{
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FScopedTestEngine Engine{Project.MakeOptions(true)};
	ASSERT_TRUE(Engine.IsRunning());
	UWorld* World = Engine.GetGameWorld();
	ASSERT_NE(World, nullptr);
	APlayerController* Player = World->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);

	UNorvoFunctionLibrary::SimulateKeyPress(World, TEXT("SpaceBar"));
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::SpaceBar)) << "the press waits in the game thread's queue";
	Engine.PumpGameThread();
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::SpaceBar));
	Engine.StepFrames(1);
	EXPECT_TRUE(Player->WasInputKeyJustPressed(EKeys::SpaceBar));
	Engine.StepFrames(1);
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::SpaceBar)) << "no release follows";

	// A player that is not there, a key the engine does not know, and a context gone before the press runs: nothing.
	UNorvoFunctionLibrary::SimulateKeyPress(World, TEXT("A"), 1);
	UNorvoFunctionLibrary::SimulateKeyPress(World, TEXT("A"), -1);
	UNorvoFunctionLibrary::SimulateKeyPress(World, TEXT("NoSuchKey"));
	// A key is a name: one longer than a name may be is refused before it becomes one (the engine stops on it).
	const int32 OverlongNames = FName::GetOverlongNameCount();
	UNorvoFunctionLibrary::SimulateKeyPress(World, FString::ChrN(NAME_SIZE, TEXT('K')));
	AActor* Gone = World->SpawnActor<AActor>();
	ASSERT_NE(Gone, nullptr);
	UNorvoFunctionLibrary::SimulateKeyPress(Gone, TEXT("B"));
	World->DestroyActor(Gone);
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	Engine.PumpGameThread();
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::A));
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::B));
	EXPECT_EQ(FName::GetOverlongNameCount(), OverlongNames);
}

TEST_F(FunctionLibraryServices, AKeyPressReachesAPlaySessionButNotTheEditorWorld)
{
	UNorvoFunctionLibrary::SimulateKeyPress(Engine.GetEditorWorld(), TEXT("A"));
	Engine.PumpGameThread();
	ASSERT_TRUE(Engine.StartPlayInEditor());
	APlayerController* Player = Engine.GetPlayWorld()->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::A)) << "outside play the editor world has no game to press keys in";

	UNorvoFunctionLibrary::SimulateKeyPress(Engine.GetPlayWorld(), TEXT("B"));
	Engine.PumpGameThread();
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::B));
	EXPECT_TRUE(Engine.StopPlayInEditor());
}

namespace
{
	/** Names below Folder (recursively, links not followed) that a whole-file write gives its temporary files. */
	std::vector<std::string> TempFilesBelow(const std::string& Folder)
	{
		std::vector<std::string> Found;
		std::error_code Error;
		for (std::filesystem::recursive_directory_iterator Entry(Folder, Error), End; !Error && Entry != End; Entry.increment(Error))
		{
			if (Entry->path().extension() == ".tmp")
			{
				Found.push_back(Entry->path().string());
			}
		}
		return Found;
	}

	/** How long the race runs: a few seconds by default, NORVO_RACE_SECONDS for a longer demonstration. */
	std::chrono::seconds RaceDuration()
	{
		const char* Seconds = std::getenv("NORVO_RACE_SECONDS");
		const int Value = Seconds ? std::atoi(Seconds) : 0;
		return std::chrono::seconds(Value > 0 ? std::min(Value, 600) : 3);
	}
}

TEST_F(FunctionLibraryServices, WriteTextFileUnderAFolderSwappedWithALinkChangesNothingOutsideContent)
{
	// A folder in Content and a link to a folder outside trade places over and over while names under the folder are
	// written: a write acts only in the folders it opened, so what is outside never changes, whichever it found.
	const std::string Content = TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()));
	FTestTempDirectory Outside;
	std::filesystem::create_directories(Outside / "Sub");
	for (const char* File : {"Note.txt", "Sub/Note.txt"})
	{
		std::ofstream(Outside / File) << "outside";
	}
	const std::string Folder = Content + "Race";
	const std::string Link = Content + "RaceLink";
	std::filesystem::create_directories(Folder + "/Sub");
	ASSERT_EQ(symlink(Outside.Path().c_str(), Link.c_str()), 0);
	const std::map<std::string, std::string> OutsideBefore = ReadFolderTree(Outside.Path());
	FString ProjectFolder = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	ProjectFolder.RemoveFromEnd(TEXT("/"));
	const std::string Project = TCHAR_TO_UTF8(*ProjectFolder);
	auto BesideContent = [&Project]()
	{
		std::map<std::string, std::string> Tree = ReadFolderTree(Project);
		for (auto Entry = Tree.begin(); Entry != Tree.end();)
		{
			Entry = Entry->first.rfind("Content/", 0) == 0 ? Tree.erase(Entry) : std::next(Entry);
		}
		return Tree;
	};
	const std::map<std::string, std::string> BesideBefore = BesideContent();

	std::atomic<bool> bStop{false};
	std::atomic<int64> Swaps{0};
	std::atomic<bool> bSwapFailed{false};
	std::thread Swapper([&]()
	{
		// In one step where the file system can; else by three renames, which leave the name missing for a moment.
		bool bExchange = true;
		const std::string Aside = Content + "RaceAside";
		while (!bStop.load())
		{
			if (bExchange && renameat2(AT_FDCWD, Folder.c_str(), AT_FDCWD, Link.c_str(), RENAME_EXCHANGE) != 0)
			{
				bExchange = false;
				if (errno != EINVAL && errno != ENOSYS)
				{
					bSwapFailed = true;
					return;
				}
			}
			if (!bExchange && (rename(Folder.c_str(), Aside.c_str()) != 0 || rename(Link.c_str(), Folder.c_str()) != 0 || rename(Aside.c_str(), Link.c_str()) != 0))
			{
				bSwapFailed = true;
				return;
			}
			++Swaps;
		}
	});

	// Bounded: the duration, and enough swaps that the writes met the folder in both of its places.
	FLogCapture Log;
	const auto Start = std::chrono::steady_clock::now();
	const auto Duration = RaceDuration();
	int64 Written = 0;
	int64 Refused = 0;
	for (int32 Round = 0; !bSwapFailed.load(); ++Round)
	{
		const auto Elapsed = std::chrono::steady_clock::now() - Start;
		if ((Elapsed >= Duration && Swaps.load() >= 1000) || Elapsed >= Duration + std::chrono::seconds(120))
		{
			break;
		}
		const FString Names[] = {TEXT("Race/Note.txt"), TEXT("Race/Sub/Note.txt"), FString::Printf(TEXT("Race/New%d/Note.txt"), Round)};
		for (const FString& Name : Names)
		{
			(UNorvoFunctionLibrary::WriteTextFile(TEXT("inside"), Name) ? Written : Refused) += 1;
		}
		if (Round % 64 == 0)
		{
			Log.Clear();
		}
	}
	bStop = true;
	Swapper.join();
	ASSERT_FALSE(bSwapFailed.load());
	std::printf("%lld swaps, %lld writes written, %lld refused in %.1f s\n", (long long)Swaps.load(), (long long)Written, (long long)Refused,
		std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
	EXPECT_GT(Swaps.load(), 0);
	EXPECT_GT(Written + Refused, 0);

	EXPECT_EQ(ReadFolderTree(Outside.Path()), OutsideBefore);
	EXPECT_EQ(BesideContent(), BesideBefore);
	EXPECT_EQ(TempFilesBelow(Outside.Path()), std::vector<std::string>());
	EXPECT_EQ(TempFilesBelow(Content), std::vector<std::string>());
	// What was written went into the folder itself, wherever it stood.
	const std::string Real = std::filesystem::is_symlink(Folder) ? Link : Folder;
	std::ifstream Note(Real + "/Note.txt");
	std::string Text((std::istreambuf_iterator<char>(Note)), std::istreambuf_iterator<char>());
	EXPECT_TRUE(Written == 0 || Text == "inside");
	std::error_code Error;
	std::filesystem::remove(std::filesystem::is_symlink(Folder) ? Folder : Link, Error);
	std::filesystem::remove_all(Real, Error);
}
