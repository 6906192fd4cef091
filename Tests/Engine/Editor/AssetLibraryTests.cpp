#include "CoreMinimal.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetToolsModule.h"
#include "EditorAssetLibrary.h"
#include "EditorTestProject.h"
#include "Engine/Texture.h"
#include "Engine/TextureRenderTarget2D.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class AssetLibraryTest : public FEditorTestFixture
	{
	protected:
		IAssetTools& AssetTools() { return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")).Get(); }

		/** A new render target asset saved to its file, as the media elements make their assets. */
		UObject* CreateSaved(const FString& Name, const FString& Folder)
		{
			UObject* Asset = AssetTools().CreateAsset(Name, Folder, UTextureRenderTarget2D::StaticClass(), nullptr);
			if (Asset)
			{
				EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Asset->GetOutermost()}, false));
			}
			return Asset;
		}

		FString ContentFolder(const FString& Relative) const
		{
			return FPaths::Combine(FPaths::ProjectContentDir(), Relative);
		}
	};
}

TEST_F(AssetLibraryTest, TheAssetToolsCreateNewAssetsButNeverReplaceOne)
{
	UObject* Player = AssetTools().CreateAsset(TEXT("Player"), TEXT("/Game/Norvo/Media/Input/Fill/"), UTextureRenderTarget2D::StaticClass(), nullptr);
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player->GetPathName(), TEXT("/Game/Norvo/Media/Input/Fill/Player.Player"));
	EXPECT_TRUE(Player->IsA<UTextureRenderTarget2D>());
	EXPECT_TRUE(Player->GetOutermost()->IsDirty()) << "made, not saved";
	EXPECT_TRUE(Player->HasAnyFlags(RF_Public | RF_Standalone));
	IAssetRegistry& Registry = IAssetRegistry::GetChecked();
	EXPECT_TRUE(Registry.GetAssetByObjectPath(TEXT("/Game/Norvo/Media/Input/Fill/Player.Player")).IsValid()) << "the registry knows it before it is saved";
	EXPECT_EQ(Registry.GetAssetByObjectPath(TEXT("/Game/Norvo/Media/Input/Fill/Player.Player")).GetAsset(), Player);

	// Saving writes the package; saving only dirty packages skips it afterwards.
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Player->GetOutermost()}, true));
	EXPECT_TRUE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Media/Input/Fill/Player.uasset"))));
	EXPECT_FALSE(Player->GetOutermost()->IsDirty());
	{
		FLogCapture Log;
		EXPECT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Player->GetOutermost()}, true));
		EXPECT_EQ(Log.Count(TEXT("Saved package /Game/Norvo/Media/Input/Fill/Player")), 0) << "a clean package is skipped when only dirty ones are saved";
		EXPECT_TRUE(UEditorAssetLibrary::SaveLoadedAsset(Player, false));
		EXPECT_EQ(Log.Count(TEXT("Saved package /Game/Norvo/Media/Input/Fill/Player")), 1) << "and written when asked to";
	}

	// What is refused, with the reason logged.
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Folder;
		UClass* Class;
		const TCHAR* ExpectedLog;
	};
	const FCase Cases[] = {
		{TEXT("Player"), TEXT("/Game/Norvo/Media/Input/Fill"), UTextureRenderTarget2D::StaticClass(), TEXT("an asset exists already at /Game/Norvo/Media/Input/Fill/Player")},
		{TEXT("Abstract"), TEXT("/Game/Norvo"), UTexture::StaticClass(), TEXT("no class, or an abstract one")},
		{TEXT("NoClass"), TEXT("/Game/Norvo"), nullptr, TEXT("no class, or an abstract one")},
		{TEXT("Bad.Name"), TEXT("/Game/Norvo"), UTextureRenderTarget2D::StaticClass(), TEXT("is not a valid package name")},
		{TEXT(""), TEXT("/Game/Norvo"), UTextureRenderTarget2D::StaticClass(), TEXT("is not an asset name")},
		{TEXT("Outside"), TEXT("/Game/../../Outside"), UTextureRenderTarget2D::StaticClass(), TEXT("is not a valid package name")},
		{TEXT("Unmounted"), TEXT("/Nowhere/Folder"), UTextureRenderTarget2D::StaticClass(), TEXT("is not mounted")},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		EXPECT_EQ(AssetTools().CreateAsset(Case.Name, Case.Folder, Case.Class, nullptr), nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(Case.Name) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Norvo/Media/Input/Fill/Player.Player")), Player) << "the existing asset is untouched";
}

TEST_F(AssetLibraryTest, DeletingAFolderRemovesItsAssetsFilesAndRegistryEntries)
{
	UObject* Fill = CreateSaved(TEXT("Player"), TEXT("/Game/Norvo/Media/Input/Fill"));
	UObject* Output = CreateSaved(TEXT("Output"), TEXT("/Game/Norvo/Media/Output"));
	UObject* Kept = CreateSaved(TEXT("Kept"), TEXT("/Game/Norvo/Other"));
	ASSERT_TRUE(Fill && Output && Kept);
	ASSERT_TRUE(UEditorAssetLibrary::DoesDirectoryExist(TEXT("/Game/Norvo/Media")));
	EXPECT_EQ(UEditorAssetLibrary::ListAssets(TEXT("/Game/Norvo/Media")), TArray<FString>({TEXT("/Game/Norvo/Media/Input/Fill/Player.Player"), TEXT("/Game/Norvo/Media/Output/Output.Output")}));
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Norvo/Media/Output/Output")));

	ASSERT_TRUE(UEditorAssetLibrary::DeleteDirectory(TEXT("/Game/Norvo/Media/")));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*ContentFolder(TEXT("Norvo/Media"))));
	EXPECT_FALSE(UEditorAssetLibrary::DoesDirectoryExist(TEXT("/Game/Norvo/Media")));
	EXPECT_EQ(UEditorAssetLibrary::ListAssets(TEXT("/Game/Norvo/Media")).Num(), 0);
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Norvo/Media/Output/Output.Output")));
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Norvo/Media/Output/Output.Output")), nullptr) << "the loaded asset left its package";
	EXPECT_TRUE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Other/Kept.uasset")))) << "a neighbour folder stays";
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Norvo/Other/Kept")));

	// Assets of the same names can be made again in their place, as a recreation does.
	EXPECT_NE(CreateSaved(TEXT("Output"), TEXT("/Game/Norvo/Media/Output")), nullptr);
	// A folder that is not there is already deleted.
	EXPECT_TRUE(UEditorAssetLibrary::DeleteDirectory(TEXT("/Game/Norvo/Nothing")));
	// A loaded asset alone.
	ASSERT_TRUE(UEditorAssetLibrary::DeleteLoadedAsset(Kept));
	EXPECT_FALSE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Other/Kept.uasset"))));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(TEXT("/Game/Norvo/Other/Kept")));
}

TEST_F(AssetLibraryTest, FolderDeletionRefusesWhatIsNotAFolderOfContentAndPlay)
{
	ASSERT_NE(CreateSaved(TEXT("Player"), TEXT("/Game/Norvo/Media")), nullptr);
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* ExpectedLog;
	};
	const FCase Cases[] = {
		{TEXT("/Game"), TEXT("is a content root; it is not deleted")},
		{TEXT("/Game/"), TEXT("is a content root")},
		{TEXT("/Game/Norvo/../.."), TEXT("is not a folder under a content root")},
		{TEXT("Norvo/Media"), TEXT("is not a folder under a content root")},
		{TEXT("/tmp/Norvo"), TEXT("is not under a mounted content root")},
		{TEXT("C:/Norvo/Media"), TEXT("is not a folder under a content root")},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		EXPECT_FALSE(UEditorAssetLibrary::DeleteDirectory(Case.Path)) << TCHAR_TO_UTF8(Case.Path);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(Case.Path) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_TRUE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Media/Player.uasset"))));
	EXPECT_TRUE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Maps/TestMap.umap"))));

	// Editor scripting does not change assets while the editor plays: the deletion did not happen, and says so.
	ASSERT_TRUE(Engine().StartPlayInEditor());
	FLogCapture Log;
	EXPECT_FALSE(UEditorAssetLibrary::DeleteDirectory(TEXT("/Game/Norvo/Media")));
	EXPECT_TRUE(Log.Contains(TEXT("DeleteDirectory: the editor is playing")));
	EXPECT_TRUE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Media/Player.uasset"))));
	ASSERT_TRUE(Engine().StopPlayInEditor());
	EXPECT_TRUE(UEditorAssetLibrary::DeleteDirectory(TEXT("/Game/Norvo/Media")));
	EXPECT_FALSE(IFileManager::Get().FileExists(*ContentFolder(TEXT("Norvo/Media/Player.uasset"))));
}
