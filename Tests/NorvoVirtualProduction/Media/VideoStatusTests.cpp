#include "CoreMinimal.h"
#include "AjaMediaOutput.h"
#include "AjaMediaSource.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AjaCustomTimeStep.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraRecord.h"
#include "EngineTestHelpers.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "NorvoManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoSceneTest.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	/** An asset made in memory under a package path, as the editor's video controller makes them. */
	template <typename T>
	T* MakeMediaAsset(const TCHAR* PackagePath, const TCHAR* Name)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("%s/%s"), PackagePath, Name));
		T* Asset = NewObject<T>(Package, FName(Name), RF_Public | RF_Standalone);
		IAssetRegistry::GetChecked().AssetCreated(Asset);
		return Asset;
	}

	class VideoStatus : public FNorvoEngineTest
	{
	protected:
		template <typename T>
		T* MakeAsset(const TCHAR* PackagePath, const TCHAR* Name)
		{
			return MakeMediaAsset<T>(PackagePath, Name);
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

namespace
{
	enum class ELight
	{
		Red,
		Yellow,
		Green,
	};

	ELight LightOf(const FNorvoStatus& Status)
	{
		return Status.IndicatorColour == FLinearColor::Green ? ELight::Green : Status.IndicatorColour == FLinearColor::Yellow ? ELight::Yellow : ELight::Red;
	}

	/** A stage the video light looks at: the mode and format of the settings, the cameras, the media assets and the cards. */
	struct FVideoLightCase
	{
		const char* Name;
		ENorvoVirtualProductionMode Mode = ENorvoVirtualProductionMode::ZVP_AR;
		EMediaIOStandardType SettingsStandard = EMediaIOStandardType::Progressive;
		TArray<UClass*> Cameras;
		/** Players, sources and textures of the inputs; outputs; and whether a time step asset is there too. */
		int32 InputAssets = 1;
		int32 OutputAssets = 1;
		bool bTimeStepAsset = false;
		TFunction<void(FNorvoTestMediaState&)> Cards;
		ELight Light;
		const TCHAR* Message;
	};

	/** Cards that run the project's format, playing every input and capturing every output into its viewport. */
	FNorvoTestMediaState RunningCards()
	{
		FNorvoTestMediaState Cards;
		Cards.bDeviceValid = true;
		Cards.bGotFormats = true;
		Cards.InputFormat = TEXT("1080p25");
		Cards.OutputFormat = TEXT("1080p25");
		Cards.InputFrameRate = FFrameRate(25, 1);
		Cards.OutputFrameRate = FFrameRate(25, 1);
		Cards.bFillPlaying = Cards.bKeyPlaying = Cards.bFillCapturing = Cards.bKeyCapturing = true;
		Cards.bFillViewport = Cards.bKeyViewport = true;
		return Cards;
	}

	class VideoLight : public FNorvoSceneWithVideoTest
	{
	protected:
		void TearDown() override
		{
			Clear();
			Settings->Mode = ModeBefore;
			Settings->IoStandard = StandardBefore;
			Settings->FrameRate = FrameRateBefore;
			Settings->FrameSize = FrameSizeBefore;
			Settings->bPreKeyerOutputKey = bPreKeyerOutputKeyBefore;
		}

		/** Places the case's cameras and media assets, and leaves the cards as the case says. */
		void Stage(const FVideoLightCase& Case)
		{
			// The cameras are looked for in the world the editor reports.
			Editor()->World = World();
			// The project's format is 1080p25 unless the case makes it interlaced (1080i50).
			Settings->Mode = Case.Mode;
			Settings->IoStandard = Case.SettingsStandard;
			Settings->FrameRate = FFrameRate(25000, 1000);
			Settings->FrameSize = FIntPoint(1920, 1080);
			Settings->bPreKeyerOutputKey = true;
			for (int32 Index = 0; Index < Case.Cameras.Num(); ++Index)
			{
				FActorSpawnParameters Parameters;
				Parameters.Name = FName(*FString::Printf(TEXT("Camera%d"), Index));
				Cameras.Add(World()->SpawnActor(Case.Cameras[Index], nullptr, nullptr, Parameters));
			}
			UNorvoMultiCameraManager::Get()->ReloadCameras();
			const TCHAR* const Folder = TEXT("/Game/Norvo/Media/Case");
			for (int32 Index = 0; Index < Case.InputAssets; ++Index)
			{
				Assets.Add(MakeMediaAsset<UMediaPlayer>(Folder, *FString::Printf(TEXT("Player%d"), Index)));
				Assets.Add(MakeMediaAsset<UAjaMediaSource>(Folder, *FString::Printf(TEXT("Source%d"), Index)));
				Assets.Add(MakeMediaAsset<UMediaTexture>(Folder, *FString::Printf(TEXT("Texture%d"), Index)));
			}
			for (int32 Index = 0; Index < Case.OutputAssets; ++Index)
			{
				Assets.Add(MakeMediaAsset<UAjaMediaOutput>(Folder, *FString::Printf(TEXT("Output%d"), Index)));
			}
			if (Case.bTimeStepAsset)
			{
				Assets.Add(MakeMediaAsset<UAjaCustomTimeStep>(Folder, TEXT("TimeStep")));
			}
			Editor()->Media = RunningCards();
			if (Case.Cards)
			{
				Case.Cards(Editor()->Media);
			}
		}

		void Clear()
		{
			for (AActor* Camera : Cameras)
			{
				World()->DestroyActor(Camera);
			}
			Cameras.Reset();
			UNorvoMultiCameraManager::Get()->ReloadCameras();
			for (UObject* Asset : Assets)
			{
				IAssetRegistry::GetChecked().AssetDeleted(Asset);
				Asset->ClearFlags(RF_Public | RF_Standalone);
			}
			Assets.Reset();
		}

		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		const ENorvoVirtualProductionMode ModeBefore = Settings->Mode;
		const EMediaIOStandardType StandardBefore = Settings->IoStandard;
		const FFrameRate FrameRateBefore = Settings->FrameRate;
		const FIntPoint FrameSizeBefore = Settings->FrameSize;
		const bool bPreKeyerOutputKeyBefore = Settings->bPreKeyerOutputKey;
		TArray<AActor*> Cameras;
		TArray<UObject*> Assets;
	};
}

TEST_F(VideoLight, EveryStepAfterTheCardsGivesItsColourAndText)
{
	using ECards = FNorvoTestMediaState;
	UClass* const AR = ANorvoCameraAR::StaticClass();
	UClass* const PostKeyer = ANorvoCameraPostKeyer::StaticClass();
	UClass* const PreKeyer = ANorvoCameraPreKeyerFill::StaticClass();
	UClass* const Record = ANorvoCameraRecord::StaticClass();
	const ENorvoVirtualProductionMode ModeAR = ENorvoVirtualProductionMode::ZVP_AR;
	const ENorvoVirtualProductionMode ModePreKeyer = ENorvoVirtualProductionMode::ZVP_PreKeyer;
	const ENorvoVirtualProductionMode ModePostKeyer = ENorvoVirtualProductionMode::ZVP_PostKeyer;
	const ENorvoVirtualProductionMode ModeRecorder = ENorvoVirtualProductionMode::ZVP_Recorder;
	const EMediaIOStandardType Progressive = EMediaIOStandardType::Progressive;
	const EMediaIOStandardType Interlaced = EMediaIOStandardType::Interlaced;
	const TCHAR* const OutputLogText = TEXT("Output video is not capturing. Check the configuration in the video controller matches your required video format, and check the Output Log for additional information.");
	const FVideoLightCase Cases[] = {
		{"everything runs", ModeAR, Progressive, {AR}, 1, 1, false, nullptr, ELight::Green, TEXT("")},
		{"no formats", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.bGotFormats = false; }, ELight::Red, TEXT("Could not fetch media I/O formats")},
		{"input format not the project's", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.InputFormat = TEXT("1080p50"); },
			ELight::Red, TEXT("Input video format (1080p50) does not match the format in the Norvo Tessaly Settings (1080p25)")},
		// A 1080i50 project whose card reports its input as progressive at 25 frames: the same signal.
		{"1080i50 project, input reported 1080p25", ModeAR, Interlaced, {AR}, 1, 1, false,
			[](ECards& C) { C.OutputFormat = TEXT("1080i50"); C.OutputStandard = EMediaIOStandardType::Interlaced; }, ELight::Green, TEXT("")},
		{"1080i50 project, input progressive at another rate", ModeAR, Interlaced, {AR}, 1, 1, false,
			[](ECards& C) { C.InputFormat = TEXT("1080p50"); C.InputFrameRate = FFrameRate(50, 1); C.OutputFormat = TEXT("1080i50"); },
			ELight::Red, TEXT("Input video format (1080p50) does not match the format in the Norvo Tessaly Settings (1080i50)")},
		{"1080p25 project, output reported 1080i50", ModeAR, Progressive, {AR}, 1, 1, false,
			[](ECards& C) { C.OutputFormat = TEXT("1080i50"); C.OutputStandard = EMediaIOStandardType::Interlaced; }, ELight::Green, TEXT("")},
		{"output format not the project's", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.OutputFormat = TEXT("1080p50"); },
			ELight::Red, TEXT("Output video format (1080p50) does not match the format in the Norvo Tessaly Settings (1080p25)")},
		{"recorder: no format compared, three cameras", ModeRecorder, Progressive, {Record, Record, Record}, 0, 0, true,
			[](ECards& C) { C.InputFormat = C.OutputFormat = TEXT("1080p50"); }, ELight::Green, TEXT("")},
		{"no camera", ModeAR, Progressive, {}, 1, 1, false, nullptr, ELight::Red, TEXT("No NorvoCamera found in the scene. Add a NorvoStage to your scene to enable the video I/O")},
		{"two cameras pass", ModeAR, Progressive, {AR, AR}, 1, 1, false, nullptr, ELight::Green, TEXT("")},
		{"three AR cameras", ModeAR, Progressive, {AR, AR, AR}, 1, 1, false, nullptr,
			ELight::Red, TEXT("Too many cameras found in the scene. There should only be one NorvoCamera for AR mode")},
		{"a camera of another mode", ModeAR, Progressive, {PostKeyer}, 2, 1, false, nullptr, ELight::Red, TEXT("Camera is of the wrong mode: Add a NorvoCameraAR to your scene ")},
		{"no media asset", ModeAR, Progressive, {AR}, 0, 0, false, nullptr,
			ELight::Red, TEXT("No media assets found: Use the Video Controller panel to re-create the appropriate Unreal assets for AR mode.")},
		{"input assets missing", ModeAR, Progressive, {AR}, 0, 1, false, nullptr,
			ELight::Red, TEXT("Incorrect input media assets: Use the Video Controller to generate the appropriate Unreal assets for AR mode.")},
		{"output assets missing", ModeAR, Progressive, {AR}, 1, 0, false, nullptr,
			ELight::Red, TEXT("Incorrect output media assets: Use the Video Controller to generate the appropriate Unreal assets for AR mode.")},
		{"input not playing", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.bFillPlaying = false; },
			ELight::Red, TEXT("Input video is not playing. Check the configuration in the video controller matches your input video format.")},
		{"key input not playing", ModePostKeyer, Progressive, {PostKeyer}, 2, 1, false, [](ECards& C) { C.bKeyPlaying = false; },
			ELight::Red, TEXT("Key input video is not playing. Check the configuration in the video controller matches your input video format.")},
		{"output not capturing into its viewport", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.bFillCapturing = false; }, ELight::Red, OutputLogText},
		{"output not capturing, no viewport", ModeAR, Progressive, {AR}, 1, 1, false, [](ECards& C) { C.bFillCapturing = false; C.bFillViewport = false; },
			ELight::Red, TEXT("Output video is not capturing. Please open the Windows > Viewports > Fill Viewport,  set the Viewport Type to Norvo Fill Output and then Refresh")},
		{"key output not capturing into its viewport", ModePreKeyer, Progressive, {PreKeyer}, 0, 2, false, [](ECards& C) { C.bKeyCapturing = false; },
			ELight::Yellow, TEXT("Key output video is not capturing. Check the configuration in the video controller matches your required video format, and check the Output Log for additional information.")},
		{"key output not capturing, no viewport", ModePreKeyer, Progressive, {PreKeyer}, 0, 2, false, [](ECards& C) { C.bKeyCapturing = false; C.bKeyViewport = false; },
			ELight::Red, TEXT("Output video is not capturing. Please open the Windows > Viewports > Key Viewport,  set the Viewport Type to Norvo Key Output and then Refresh")},
		{"pre-keyer: input and output formats differ", ModePreKeyer, Progressive, {PreKeyer}, 0, 2, false, [](ECards& C) { C.InputFormat = TEXT("1080p50"); },
			ELight::Yellow, TEXT("Input format (1080p50) does not match output format (1080p25)")},
		{"pre-keyer: no input counts as matching", ModePreKeyer, Progressive, {PreKeyer}, 0, 2, false, [](ECards& C) { C.InputFormat = TEXT("No input"); }, ELight::Green, TEXT("")},
	};
	UNorvoManager* Manager = UNorvoManager::Get();
	for (const FVideoLightCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Stage(Case);
		Manager->UpdateStatus();
		EXPECT_EQ(LightOf(Manager->VideoStatus), Case.Light);
		EXPECT_EQ(Manager->VideoStatus.Message, FString(Case.Message));
		Clear();
	}
}
