#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetToolsModule.h"
#include "Editor.h"
#include "EditorAssetLibrary.h"
#include "FileHelpers.h"
#include "IAssetTools.h"
#include "Kismet/KismetSystemLibrary.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "MovieScene.h"
#include "MovieSceneSequence.h"
#include "MovieSceneCapture.h"
#include "MovieSceneCaptureDialogModule.h"
#include "Misc/PackageName.h"
#include "TakeMetaData.h"
#include "TakesTestFixtures.h"
#include "TakesTestProject.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class EditorServicesTest : public FTakesTestFixture
	{
	protected:
		/** A take-like sequence asset in its own package, in memory only. */
		ULevelSequence* MakeSequence(const FString& PackageName)
		{
			UPackage* Package = CreatePackage(*PackageName);
			ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone);
			Sequence->Initialize();
			Sequence->GetMovieScene()->SetPlaybackRange(FFrameNumber(0), 960);
			Sequence->FindOrAddMetaData<UTakeMetaData>()->SetSlate(TEXT("Scene"));
			return Sequence;
		}

		FLogCapture Log;
	};
}

TEST_F(EditorServicesTest, AssetToolsDuplicateIntoNewPackagesAndRefuseTakenOrInvalidNames)
{
	ULevelSequence* Source = MakeSequence(TEXT("/Game/Cinematics/Takes/Day/Scene_01"));
	EXPECT_TRUE(IAssetRegistry::Get()->GetAssetByObjectPath(TEXT("/Game/Cinematics/Takes/Day/Scene_01.Scene_01")).IsValid()) << "an asset in memory, announced or not";
	EXPECT_FALSE(IAssetRegistry::Get()->GetAssetByObjectPath(TEXT("/Game/Cinematics/Takes/Day/Scene_01.Scene_01"), true).IsValid()) << "not on disk";
	IAssetTools& AssetTools = FAssetToolsModule::GetModule().Get();
	EXPECT_EQ(&AssetTools, &IAssetTools::Get());

	// A take's saved name: its start timecode after the take's name.
	UObject* Copy = AssetTools.DuplicateAsset(TEXT("Scene_01_10-00-00-00"), TEXT("/Game/Takes/Day"), Source);
	ASSERT_NE(Cast<ULevelSequence>(Copy), nullptr);
	EXPECT_EQ(Copy->GetPathName(), TEXT("/Game/Takes/Day/Scene_01_10-00-00-00.Scene_01_10-00-00-00"));
	ULevelSequence* CopiedSequence = Cast<ULevelSequence>(Copy);
	ASSERT_NE(CopiedSequence->GetMovieScene(), nullptr);
	EXPECT_NE(CopiedSequence->GetMovieScene(), Source->GetMovieScene()) << "the copy owns a movie scene of its own";
	EXPECT_EQ(CopiedSequence->GetMovieScene()->GetOuter(), Copy);
	EXPECT_EQ(CopiedSequence->GetMovieScene()->GetPlaybackRange(), Source->GetMovieScene()->GetPlaybackRange());
	EXPECT_TRUE(Copy->HasAllFlags((EObjectFlags)(RF_Public | RF_Standalone)));
	EXPECT_TRUE(Copy->GetOutermost()->IsDirty());
	EXPECT_TRUE(IAssetRegistry::Get()->GetAssetByObjectPath(FName(*Copy->GetPathName())).IsValid());
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes/Day/Scene_01_10-00-00-00.uasset")))) << "duplicating writes nothing";

	struct FRefusal
	{
		const TCHAR* Name;
		const TCHAR* Path;
		const TCHAR* Logged;
	};
	const FRefusal Refusals[] = {
		{TEXT("Scene_01_10-00-00-00"), TEXT("/Game/Takes/Day"), TEXT("an asset exists already")},
		{TEXT("Take\"1"), TEXT("/Game/Takes/Day"), TEXT("is not a valid package name")},
		{TEXT("Take.1"), TEXT("/Game/Takes/Day"), TEXT("is not a valid package name")},
		{TEXT("Take 1"), TEXT("/Game/Takes/Day"), TEXT("is not a valid package name")},
		{TEXT("Take"), TEXT("/Game/Takes/Day #2"), TEXT("is not a valid package name")},
		{TEXT("../Escape"), TEXT("/Game/Takes"), TEXT("is not an asset name")},
		{TEXT("Take"), TEXT("/Nowhere/Takes"), TEXT("not mounted")},
		{TEXT(""), TEXT("/Game/Takes"), TEXT("is not an asset name")},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		Log.Clear();
		EXPECT_EQ(AssetTools.DuplicateAsset(Refusal.Name, Refusal.Path, Source), nullptr) << TCHAR_TO_UTF8(Refusal.Name);
		EXPECT_TRUE(Log.Contains(Refusal.Logged)) << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(AssetTools.DuplicateAsset(TEXT("Orphan"), TEXT("/Game/Takes"), nullptr), nullptr);

	FString PackageName;
	FString AssetName;
	AssetTools.CreateUniqueAssetName(TEXT("/Game/Takes/Day/Scene_01_10-00-00-00"), TEXT(""), PackageName, AssetName);
	EXPECT_EQ(AssetName, TEXT("Scene_01_10-00-00-01"));
	AssetTools.CreateUniqueAssetName(TEXT("/Game/Takes/Day/Fresh"), TEXT("_Take"), PackageName, AssetName);
	EXPECT_EQ(PackageName, TEXT("/Game/Takes/Day/Fresh_Take"));

	UObject* Created = AssetTools.CreateAsset(TEXT("Capture"), TEXT("/Game/Settings"), UMovieSceneCapture::StaticClass(), nullptr);
	ASSERT_NE(Cast<UMovieSceneCapture>(Created), nullptr);
	EXPECT_EQ(Created->GetPathName(), TEXT("/Game/Settings/Capture.Capture"));
	EXPECT_EQ(AssetTools.CreateAsset(TEXT("Abstract"), TEXT("/Game/Settings"), UMovieSceneSequence::StaticClass(), nullptr), nullptr) << "an abstract class makes no asset";
}

TEST_F(EditorServicesTest, SavingWritesRealFilesThroughTheEditorsSaveFunctions)
{
	ULevelSequence* Take = MakeSequence(TEXT("/Game/Takes/Day/Scene_01_10-00-00-00"));
	UPackage* Package = Take->GetOutermost();
	const FString File = FPaths::Combine(ContentDir(), TEXT("Takes/Day/Scene_01_10-00-00-00.uasset"));

	// A package that is not dirty is left alone unless asked for.
	Package->SetDirtyFlag(false);
	EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Package}, true));
	EXPECT_FALSE(FPaths::FileExists(File));
	EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Package}, false));
	ASSERT_TRUE(FPaths::FileExists(File));
	EXPECT_FALSE(Package->IsDirty());
	EXPECT_EQ(FEditorFileUtils::GetFilename(Package->GetFName()), File);
	EXPECT_EQ(FPaths::Combine(UKismetSystemLibrary::GetProjectDirectory(), TEXT("Content/Takes/Day/Scene_01_10-00-00-00.uasset")), File);
	EXPECT_TRUE(UKismetSystemLibrary::GetProjectDirectory().EndsWith(TEXT("/")));

	// Dirty packages are found and written; transient and play-in-editor ones are refused, with the others saved.
	Take->GetMovieScene()->SetDisplayRate(FFrameRate(50, 1));
	EXPECT_TRUE(Package->IsDirty());
	TArray<UPackage*> Dirty;
	UEditorLoadingAndSavingUtils::GetDirtyContentPackages(Dirty);
	EXPECT_TRUE(Dirty.Contains(Package));
	EXPECT_TRUE(UEditorLoadingAndSavingUtils::SaveDirtyPackages(false, true));
	EXPECT_FALSE(Package->IsDirty());
	TArray<UPackage*> Failed;
	EXPECT_EQ(FEditorFileUtils::PromptForCheckoutAndSave({GetTransientPackage(), Package}, false, false, &Failed), FEditorFileUtils::PR_Failure);
	EXPECT_EQ(Failed, TArray<UPackage*>({GetTransientPackage()}));
	EXPECT_TRUE(Log.Contains(TEXT("cannot be saved")));

	// The asset library reaches the same assets by path.
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Takes/Day/Scene_01_10-00-00-00")));
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist(TEXT("LevelSequence'/Game/Takes/Day/Scene_01_10-00-00-00.Scene_01_10-00-00-00'")));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Takes/Day/Missing")));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(TEXT("Takes/Relative")));
	UObject* Copy = UEditorAssetLibrary::DuplicateAsset(TEXT("/Game/Takes/Day/Scene_01_10-00-00-00"), TEXT("/Game/Takes/Copies/Kept"));
	ASSERT_NE(Copy, nullptr);
	EXPECT_TRUE(UEditorAssetLibrary::SaveAsset(TEXT("/Game/Takes/Copies/Kept")));
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes/Copies/Kept.uasset"))));
	EXPECT_EQ(UEditorAssetLibrary::DuplicateAsset(TEXT("/Game/Takes/Day/Missing"), TEXT("/Game/Takes/Copies/Other")), nullptr);
	TArray<FString> Listed = UEditorAssetLibrary::ListAssets(TEXT("/Game/Takes"), true);
	Listed.Sort();
	EXPECT_EQ(Listed, TArray<FString>({TEXT("/Game/Takes/Copies/Kept.Kept"), TEXT("/Game/Takes/Day/Scene_01_10-00-00-00.Scene_01_10-00-00-00")}));
	EXPECT_EQ(UEditorAssetLibrary::ListAssets(TEXT("/Game/Takes/Copies"), false), TArray<FString>({TEXT("/Game/Takes/Copies/Kept.Kept")}));
	EXPECT_TRUE(UEditorAssetLibrary::DoesDirectoryExist(TEXT("/Game/Takes/Copies")));
	EXPECT_FALSE(UEditorAssetLibrary::DoesDirectoryExist(TEXT("/Game/Takes/../../..")));
	EXPECT_TRUE(UEditorAssetLibrary::DeleteAsset(TEXT("/Game/Takes/Copies/Kept")));
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes/Copies/Kept.uasset"))));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Takes/Copies/Kept")));
	EXPECT_EQ(UEditorAssetLibrary::LoadAsset(TEXT("/Game/Takes/Copies/Kept")), nullptr);
}

TEST_F(EditorServicesTest, LoadMapOpensAMapThatExistsAndKeepsTheOpenOneForOneThatDoesNot)
{
	UWorld* Studio = Engine().GetEditorWorld();
	ASSERT_NE(Studio, nullptr);
	EXPECT_EQ(Studio->GetMapName(), TEXT("Studio"));

	const FString Missing = FPaths::Combine(ContentDir(), TEXT("Maps/Missing.umap"));
	EXPECT_FALSE(FEditorFileUtils::LoadMap(Missing));
	EXPECT_EQ(Engine().GetEditorWorld(), Studio) << "the open map stays";
	EXPECT_TRUE(Log.Contains(TEXT("has no file")));

	EXPECT_TRUE(FEditorFileUtils::LoadMap(FPaths::Combine(ContentDir(), TEXT("Maps/Empty.umap")), false, true));
	ASSERT_NE(Engine().GetEditorWorld(), nullptr);
	EXPECT_EQ(Engine().GetEditorWorld()->GetMapName(), TEXT("Empty"));
	UWorld* Reopened = UEditorLoadingAndSavingUtils::LoadMap(TEXT("/Game/Maps/Studio"));
	ASSERT_NE(Reopened, nullptr);
	EXPECT_EQ(Reopened->GetMapName(), TEXT("Studio"));
	EXPECT_EQ(UEditorLoadingAndSavingUtils::LoadMap(TEXT("/Game/Maps/Missing")), nullptr);
}

TEST_F(EditorServicesTest, AMovieCaptureIsCurrentFromItsStartUntilItIsCancelled)
{
	IMovieSceneCaptureDialogModule& Captures = IMovieSceneCaptureDialogModule::Get();
	EXPECT_FALSE(Captures.GetCurrentCapture().IsValid());
	UMovieSceneCapture* Settings = NewObject<UMovieSceneCapture>(GetTransientPackage());
	Captures.StartCapture(Settings);
	ASSERT_TRUE(Captures.GetCurrentCapture().IsValid());
	EXPECT_EQ(Captures.GetCurrentCapture()->GetCaptureObject(), Settings);

	Captures.StartCapture(NewObject<UMovieSceneCapture>(GetTransientPackage()));
	EXPECT_EQ(Captures.GetCurrentCapture()->GetCaptureObject(), Settings) << "one capture at a time";
	EXPECT_TRUE(Log.Contains(TEXT("A movie capture runs already")));

	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_TRUE(Captures.GetCurrentCapture().IsValid());
	EXPECT_EQ(Captures.GetCurrentCapture()->GetCaptureObject(), Settings) << "the capture keeps its settings alive";
	Captures.GetCurrentCapture()->Cancel();
	EXPECT_FALSE(Captures.GetCurrentCapture().IsValid());
}
