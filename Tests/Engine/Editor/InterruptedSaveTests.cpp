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
#include "ScopedFileSizeLimit.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>
#include <unistd.h>

// Config files and packages are saved whole or not at all, through a temporary file beside them: a save that fails
// takes its temporary file with it, and what a kill left behind is settled when the engine starts next.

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

	// This process's saves are over (it starts the engine again); its parent's may still be running.
	const uint32 Ended = (uint32)getpid();
	const uint32 Running = (uint32)getppid();
	struct FCase
	{
		FString Leftover;
		FString Text;
		/** The file the save was for, when it is there after the start. */
		const TCHAR* FinishedAs;
		bool bLeftoverStays;
		const TCHAR* Warning;
	};
	const FCase Cases[] = {
		{TempNameOf(Project / TEXT("Config/DefaultGame.ini"), Ended, 1), TEXT("[/Script/Engine.Ga"), nullptr, false, nullptr},
		{TempNameOf(Project / TEXT("Saved/Config/Linux/EditorPerProjectUserSettings.ini"), Ended, 2), TEXT("[Sect"), nullptr, false, nullptr},
		{TempNameOf(Takes / TEXT("Take.uasset"), Ended, 3), Whole, TEXT("Take.uasset"), false, TEXT("was cut short after the package was written whole: it is finished now")},
		{TempNameOf(Takes / TEXT("Half.uasset"), Ended, 4), Whole.Left(Whole.Len() / 2), nullptr, false, TEXT("was cut short before the package was written whole")},
		// As saves named it before they carried their process.
		{Takes / TEXT("Earlier.uasset.tmp"), Whole.Replace(TEXT("Name=Take"), TEXT("Name=Earlier")), TEXT("Earlier.uasset"), false, TEXT("was cut short after the package was written whole: it is finished now")},
		{TempNameOf(Takes / TEXT("Take_Cam.txt"), Ended, 5), TEXT("Slate: Sc"), nullptr, false, nullptr},
		{TempNameOf(Takes / TEXT("Busy.uasset"), Running, 6), Whole, nullptr, true, nullptr},
		{Takes / TEXT("notes.tmp"), TEXT("not a save"), nullptr, true, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Case.Leftover)) << TCHAR_TO_UTF8(*Case.Leftover);
	}

	FLogCapture Log;
	FStandInEngineLoop Second;
	ASSERT_TRUE(Second.PreInit(First.GetProjectFile(), TEXT("-RCWebControlDisable")));
	ASSERT_EQ(Second.Init(), 0);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Leftover));
		EXPECT_EQ(FPaths::FileExists(Case.Leftover), Case.bLeftoverStays);
		if (Case.FinishedAs)
		{
			EXPECT_EQ(ReadText(Takes / Case.FinishedAs), Case.Text);
		}
		if (Case.Warning)
		{
			const FString Target = Case.Leftover.Left(Case.Leftover.Find(TEXT(".uasset")) + 7);
			EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The save of %s %s"), *Target, Case.Warning), TEXT("LogSavePackage"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
		}
	}
	EXPECT_FALSE(FPaths::FileExists(Takes / TEXT("Half.uasset")));
	EXPECT_FALSE(FPaths::FileExists(Takes / TEXT("Busy.uasset"))) << "another engine's save is its own";
	EXPECT_EQ(ReadText(Project / TEXT("Config/DefaultGame.ini")), DefaultGame);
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
