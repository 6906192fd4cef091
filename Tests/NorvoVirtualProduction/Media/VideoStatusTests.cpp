#include "CoreMinimal.h"
#include "AjaMediaOutput.h"
#include "AjaMediaSource.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "EngineTestHelpers.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "NorvoManager.h"
#include "NorvoTestProject.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class VideoStatus : public FNorvoEngineTest
	{
	protected:
		/** An asset made in memory under a package path, as the editor's video controller makes them. */
		template <typename T>
		T* MakeAsset(const TCHAR* PackagePath, const TCHAR* Name)
		{
			UPackage* Package = CreatePackage(*FString::Printf(TEXT("%s/%s"), PackagePath, Name));
			T* Asset = NewObject<T>(Package, FName(Name), RF_Public | RF_Standalone);
			IAssetRegistry::GetChecked().AssetCreated(Asset);
			return Asset;
		}
	};
}

TEST_F(VideoStatus, MediaAssetsAreCountedByKindLeavingOutStreamedSources)
{
	const TCHAR* const Fill = TEXT("/Game/Norvo/Media/Fill");
	MakeAsset<UMediaPlayer>(Fill, TEXT("FillPlayer"));
	MakeAsset<UAjaMediaSource>(Fill, TEXT("FillSource"));
	MakeAsset<UMediaTexture>(Fill, TEXT("FillTexture"));
	MakeAsset<UAjaMediaOutput>(TEXT("/Game/Norvo/Media/Output"), TEXT("FillOutput"));
	MakeAsset<UAjaMediaOutput>(TEXT("/Game/Norvo/Media/Output"), TEXT("KeyOutput"));
	// A streamed remote source's own assets, and assets outside the media folder, are not the camera's.
	MakeAsset<UMediaPlayer>(TEXT("/Game/Norvo/Media/Remote"), TEXT("WendrilPlayer"));
	MakeAsset<UMediaTexture>(TEXT("/Game/Norvo/Media/Remote"), TEXT("Cam_wendril_Texture"));
	MakeAsset<UMediaPlayer>(TEXT("/Game/Elsewhere"), TEXT("OtherPlayer"));

	// The counters are added to.
	int32 Players = 1;
	int32 Sources = 0;
	int32 Textures = 0;
	int32 Outputs = 0;
	UNorvoManager::Get()->CountMediaAssets(Players, Sources, Textures, Outputs);
	EXPECT_EQ(Players, 2);
	EXPECT_EQ(Sources, 1);
	EXPECT_EQ(Textures, 1);
	EXPECT_EQ(Outputs, 2);
}

namespace
{
	/** The editor started on a machine whose capture cards are none at all. */
	class VideoStatusWithoutCards : public ::testing::Test
	{
	protected:
		static FEngineTestOptions NoCardOptions(const FNorvoTestProject& Project)
		{
			FEngineTestOptions Options = Project.MakeOptions();
			Options.ExtraCommandLine += TEXT(" -CaptureCards=NoCard");
			return Options;
		}

		FNorvoTestProject Project{GNorvoQuietMultiEngine};
		FScopedTestEngine Engine{NoCardOptions(Project)};
	};
}

TEST_F(VideoStatusWithoutCards, TheVideoLightIsRedWhateverElseIsThere)
{
	ASSERT_TRUE(Engine.IsRunning());
	UNorvoManager* Manager = UNorvoManager::Get();
	Manager->UpdateStatus();
	EXPECT_EQ(Manager->VideoStatus.IndicatorColour, FLinearColor::Red);
	EXPECT_EQ(Manager->VideoStatus.Message, TEXT("No video cards detected: Use the Blackmagic Desktop Video Setup or AJA Control Panel to confirm your cards are installed"));
}
