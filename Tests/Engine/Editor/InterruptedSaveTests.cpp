#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetToolsModule.h"
#include "EditorTestProject.h"
#include "Engine/TextureRenderTarget2D.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInWholeFiles.h"
#include "ScopedFileSizeLimit.h"
#include "TestFolderTree.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

// Config files and packages are saved whole or not at all, through a temporary file beside them: a save that fails
// takes its temporary file with it, and what a kill left behind is settled when the engine starts next: only what a
// save itself left, never a file that is merely named like it.

namespace
{
	/** A temporary file's name as a save of this engine gives it: the file, the process and a count. */
	FString TempNameOf(const FString& File, uint32 ProcessId, uint32 Count)
	{
		return FString::Printf(TEXT("%s.%08X%08X.tmp"), *File, ProcessId, Count);
	}

	FString ReadText(const FString& File)
	{
		FString Text;
		return FFileHelper::LoadFileToString(Text, *File) ? Text : FString(TEXT("<missing>"));
	}

	TArray<FString> TempFilesUnder(const FString& Folder)
	{
		TArray<FString> Found;
		IFileManager::Get().FindFilesRecursive(Found, *Folder, TEXT("*.tmp"), true, false);
		return Found;
	}

	enum class ESaveEnd : uint8
	{
		/** Killed after the text was written, before the temporary file took the file's place. */
		Killed,
		/** Stopped there, as the save of another engine that still runs. */
		Stopped,
	};

	/**
	 * What a save of File cut short after it wrote Text leaves: the save runs in a process of its own, which ends (or
	 * stops) inside it. Returns its temporary file; a stopped process is OutStopped, for the caller to end.
	 */
	FString LeaveSaveCutShort(const FString& File, const FString& Text, ESaveEnd End, pid_t& OutStopped)
	{
		const pid_t Saver = fork();
		if (Saver == 0)
		{
			FString Error;
			StandInWholeFiles::Save(File, [&Text, End](const FString& TempFilename)
			{
				FFileHelper::SaveStringToFile(Text, *TempFilename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
				if (End == ESaveEnd::Stopped)
				{
					raise(SIGSTOP);
				}
				_exit(0);
				return true;
			}, Error);
			_exit(1);
		}
		int Status = 0;
		if (Saver < 0 || waitpid(Saver, &Status, End == ESaveEnd::Stopped ? WUNTRACED : 0) != Saver)
		{
			return FString();
		}
		OutStopped = End == ESaveEnd::Stopped ? Saver : 0;
		const FString Folder = FPaths::GetPath(File);
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, *(Folder / (FPaths::GetCleanFilename(File) + TEXT(".*.tmp"))), true, false);
		const FString Process = FString::Printf(TEXT(".%08X"), (uint32)Saver);
		for (const FString& Name : Found)
		{
			if (Name.Contains(Process))
			{
				return Folder / Name;
			}
		}
		return FString();
	}

	UObject* CreateAsset(const TCHAR* Name)
	{
		return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")).Get().CreateAsset(Name, TEXT("/Game/Takes/"), UTextureRenderTarget2D::StaticClass(), nullptr);
	}
}

TEST(InterruptedSaves, WhatAKillLeftBehindIsFinishedOrRemovedAtTheNextStart)
{
	FScopedTestEngine First(EditorTestProjectOptions());
	ASSERT_TRUE(First.IsRunning());
	// A package as a save writes it, to stand for a take whose save was killed before its rename.
	UObject* Asset = CreateAsset(TEXT("Saved"));
	ASSERT_NE(Asset, nullptr);
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Asset->GetOutermost()}, false));
	const FString Project = First.GetProjectDir();
	const FString Takes = Project / TEXT("Content/Takes");
	const FString Whole = ReadText(Takes / TEXT("Saved.uasset")).Replace(TEXT("Name=Saved"), TEXT("Name=Take"));
	ASSERT_TRUE(Whole.Contains(TEXT("End Package")));
	const FString DefaultGame = ReadText(Project / TEXT("Config/DefaultGame.ini"));
	First.Shutdown();

	// This process's saves are over: it starts the engine again.
	const uint32 Ended = (uint32)getpid();
	const FString SavedBefore = ReadText(Takes / TEXT("Saved.uasset"));
	enum class EWriter : uint8
	{
		/** A save of the engine, killed midway. */
		KilledSave,
		/** A save of another engine, still running. */
		RunningSave,
		/** Anyone who writes files, under a name of their choosing. */
		Anyone,
	};
	struct FCase
	{
		EWriter Writer;
		/** The file a save was for; for anyone else's file, the file itself. */
		FString File;
		FString Text;
		/** A save's: its file is in place after the start. */
		bool bFinished;
		bool bLeftoverStays;
		/** What the log warns, after the leftover's name (anyone's) or the file's (a save's). */
		const TCHAR* Warning;
	};
	const FCase Cases[] = {
		{EWriter::Anyone, TempNameOf(Project / TEXT("Config/DefaultGame.ini"), Ended, 1), TEXT("[/Script/Engine.Ga"), false, false, nullptr},
		{EWriter::Anyone, TempNameOf(Project / TEXT("Saved/Config/Linux/EditorPerProjectUserSettings.ini"), Ended, 2), TEXT("[Sect"), false, false, nullptr},
		{EWriter::KilledSave, Takes / TEXT("Take.uasset"), Whole, true, false, TEXT("was cut short after the package was written whole: it is finished now")},
		{EWriter::KilledSave, Takes / TEXT("Half.uasset"), Whole.Left(Whole.Len() / 2), false, false, TEXT("was cut short before the package was written whole")},
		{EWriter::RunningSave, Takes / TEXT("Busy.uasset"), Whole, false, true, nullptr},
		{EWriter::Anyone, TempNameOf(Takes / TEXT("Take_Cam.txt"), Ended, 5), TEXT("Slate: Sc"), false, false, nullptr},
		{EWriter::Anyone, Takes / TEXT("notes.tmp"), TEXT("not a save"), false, true, nullptr},
		// Whole packages under the names saves give their temporary files, written by whoever may write into the
		// content: no save of the engine wrote them, so neither takes a package's place.
		{EWriter::Anyone, TempNameOf(Takes / TEXT("Saved.uasset"), Ended, 6), Whole, false, true, TEXT("is named like the temporary file of a save of")},
		{EWriter::Anyone, Takes / TEXT("Earlier.uasset.tmp"), Whole.Replace(TEXT("Name=Take"), TEXT("Name=Earlier")), false, true, nullptr},
	};
	// The save still running ends with the test, whatever the test's outcome.
	struct FRunningSave
	{
		pid_t Process = 0;
		~FRunningSave()
		{
			if (Process > 0)
			{
				kill(Process, SIGKILL);
				waitpid(Process, nullptr, 0);
			}
		}
	} RunningSave;
	TArray<FString> Leftovers;
	for (const FCase& Case : Cases)
	{
		if (Case.Writer == EWriter::Anyone)
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Case.File)) << TCHAR_TO_UTF8(*Case.File);
			Leftovers.Add(Case.File);
			continue;
		}
		pid_t Stopped = 0;
		Leftovers.Add(LeaveSaveCutShort(Case.File, Case.Text, Case.Writer == EWriter::RunningSave ? ESaveEnd::Stopped : ESaveEnd::Killed, Stopped));
		RunningSave.Process = Stopped ? Stopped : RunningSave.Process;
		ASSERT_FALSE(Leftovers.Last().IsEmpty()) << TCHAR_TO_UTF8(*Case.File);
	}

	// Links in the content and the config to a folder outside, holding files of a leftover's name: a save's killed
	// midway and anyone's. The start settles what lies in the project's folders, and never follows a link out of them.
	FTestTempDirectory Outside;
	const FString OutsideDir = UTF8_TO_TCHAR(Outside.Path().c_str());
	const FString OutsideAnyone = TempNameOf(OutsideDir / TEXT("Notes.txt"), Ended, 9);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not the project's"), *OutsideAnyone));
	pid_t NotStopped = 0;
	const FString OutsideSave = LeaveSaveCutShort(OutsideDir / TEXT("Outside.uasset"), Whole, ESaveEnd::Killed, NotStopped);
	ASSERT_FALSE(OutsideSave.IsEmpty());
	for (const FString& Link : {Takes / TEXT("LinkOut"), Project / TEXT("Config/LinkOut"), Project / TEXT("Saved/Config/LinkOut")})
	{
		ASSERT_EQ(symlink(Outside.Path().c_str(), TCHAR_TO_UTF8(*Link)), 0) << TCHAR_TO_UTF8(*Link);
	}
	const std::map<std::string, std::string> OutsideBefore = ReadFolderTree(Outside.Path());

	FLogCapture Log;
	FStandInEngineLoop Second;
	ASSERT_TRUE(Second.PreInit(First.GetProjectFile(), TEXT("-RCWebControlDisable")));
	ASSERT_EQ(Second.Init(), 0);
	for (int32 Index = 0; Index < UE_ARRAY_COUNT(Cases); ++Index)
	{
		const FCase& Case = Cases[Index];
		const FString& Leftover = Leftovers[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(*Leftover));
		EXPECT_EQ(FPaths::FileExists(Leftover), Case.bLeftoverStays);
		if (Case.Writer != EWriter::Anyone)
		{
			EXPECT_EQ(FPaths::FileExists(Case.File), Case.bFinished);
		}
		if (Case.Warning)
		{
			const FString Target = Leftover.Left(Leftover.Find(TEXT(".uasset")) + 7);
			const FString Expected = Case.Writer == EWriter::Anyone ? FString::Printf(TEXT("%s %s %s"), *Leftover, Case.Warning, *Target)
				: FString::Printf(TEXT("The save of %s %s"), *Case.File, Case.Warning);
			EXPECT_TRUE(Log.Contains(Expected, TEXT("LogSavePackage"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
		}
	}
	EXPECT_EQ(ReadText(Takes / TEXT("Take.uasset")), Whole);
	EXPECT_EQ(ReadText(Takes / TEXT("Saved.uasset")), SavedBefore) << "a file anyone could write never replaces a package";
	EXPECT_FALSE(FPaths::FileExists(Takes / TEXT("Earlier.uasset")));
	EXPECT_EQ(ReadText(Project / TEXT("Config/DefaultGame.ini")), DefaultGame);
	EXPECT_EQ(ReadFolderTree(Outside.Path()), OutsideBefore) << "the start followed a link out of the project";
	EXPECT_TRUE(FPaths::FileExists(OutsideAnyone));
	EXPECT_TRUE(FPaths::FileExists(OutsideSave));
	EXPECT_FALSE(FPaths::FileExists(OutsideDir / TEXT("Outside.uasset")));
	// The finished take is there for whoever lists the takes.
	EXPECT_TRUE(IAssetRegistry::GetChecked().GetAssetByObjectPath(TEXT("/Game/Takes/Take.Take")).IsValid());
	Second.Exit();
}

TEST(InterruptedSaves, ASaveThatFailsLeavesTheFileAsItWasAndNoTemporaryFile)
{
	FScopedTestEngine Engine(EditorTestProjectOptions());
	ASSERT_TRUE(Engine.IsRunning());
	UObject* Asset = CreateAsset(TEXT("Full"));
	ASSERT_NE(Asset, nullptr);
	UPackage* Package = Asset->GetOutermost();
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Package}, false));
	const FString PackageFile = FPaths::ProjectContentDir() / TEXT("Takes/Full.uasset");
	const FString SavedPackage = ReadText(PackageFile);
	GConfig->SetString(TEXT("Section"), TEXT("Key"), TEXT("short"), GEditorPerProjectIni);
	GConfig->Flush(false, GEditorPerProjectIni);
	const FString SavedConfig = ReadText(GEditorPerProjectIni);

	// The disk fills up while each is saved again: half of it fits.
	struct FCase
	{
		const char* Name;
		TFunction<void()> Save;
		FString File;
		FString Before;
		const TCHAR* Error;
	};
	const FCase Cases[] = {
		{"package", [Package]() { EXPECT_FALSE(UEditorLoadingAndSavingUtils::SavePackages({Package}, false)); }, PackageFile, SavedPackage, TEXT("cannot write")},
		{"config", []()
			{
				GConfig->SetString(TEXT("Section"), TEXT("Key"), *FString::ChrN(4096, TEXT('x')), GEditorPerProjectIni);
				GConfig->Flush(false, GEditorPerProjectIni);
			}, GEditorPerProjectIni, SavedConfig, TEXT("Could not save config file")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FLogCapture Log;
		{
			FScopedFileSizeLimit FullDisk(Case.Before.Len() / 2);
			Case.Save();
		}
		EXPECT_TRUE(Log.Contains(Case.Error)) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(ReadText(Case.File), Case.Before);
		EXPECT_EQ(TempFilesUnder(FPaths::GetPath(Case.File)), TArray<FString>());
	}
}
