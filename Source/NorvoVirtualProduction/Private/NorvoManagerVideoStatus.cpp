#include "NorvoManager.h"

#include "IAssetRegistry.h"
#include "BaseMediaSource.h"
#include "Engine/Engine.h"
#include "Engine/EngineCustomTimeStep.h"
#include "GameFramework/Actor.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "MediaOutput.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "NorvoCameraInterface.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "TimecodeSynchronizer.h"

namespace
{
	const TCHAR* const MediaFolder = TEXT("/Game/Norvo/Media");

	/** The editor's answers about the video cards; a game, and a build without the editor, have no cards to ask. */
	struct FMediaState
	{
		bool bDeviceValid = false;
		bool bGotFormats = false;
		FString InputFormat;
		FString OutputFormat;
		FFrameRate InputFrameRate = FFrameRate(60000, 1);
		FFrameRate OutputFrameRate = FFrameRate(60000, 1);
		EMediaIOStandardType InputStandard = EMediaIOStandardType::Progressive;
		EMediaIOStandardType OutputStandard = EMediaIOStandardType::Progressive;
		bool bFillPlaying = false;
		bool bKeyPlaying = false;
		bool bFillCapturing = false;
		bool bKeyCapturing = false;
		bool bFillViewport = false;
		bool bKeyViewport = false;
	};

	FMediaState ReadMediaState()
	{
		FMediaState State;
#if WITH_EDITOR
		INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
		if (!Editor)
		{
			return State;
		}
		State.bDeviceValid = Editor->IsMediaDeviceValid();
		State.bGotFormats = Editor->GetMediaFormatStrings(State.InputFormat, State.OutputFormat);
		State.InputFrameRate = Editor->GetInputFrameRate();
		State.OutputFrameRate = Editor->GetOutputFrameRate();
		State.InputStandard = Editor->GetInputStandard();
		State.OutputStandard = Editor->GetOutputStandard();
		Editor->GetMediaStates(State.bFillPlaying, State.bKeyPlaying, State.bFillCapturing, State.bKeyCapturing);
		State.bFillViewport = Editor->HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill);
		State.bKeyViewport = Editor->HasViewportLayoutEntity(ENorvoMediaIOSignal::Key);
#endif
		return State;
	}

	bool SameRate(const FFrameRate& A, const FFrameRate& B)
	{
		return (double)A.Numerator / (double)A.Denominator == (double)B.Numerator / (double)B.Denominator;
	}
}

void UNorvoManager::CountMediaAssets(int32& MediaPlayers, int32& MediaSources, int32& MediaTextures, int32& MediaOutputs)
{
	IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
	if (!AssetRegistry)
	{
		return;
	}
	TArray<FAssetData> Assets;
	AssetRegistry->GetAssetsByPath(FName(MediaFolder), Assets, true, false);
	for (const FAssetData& Asset : Assets)
	{
		// Streamed remote sources bring their own assets, which no camera counts.
		if (Asset.AssetName.ToString().Contains(TEXT("Wendril")))
		{
			continue;
		}
		const UClass* Class = FindObject<UClass>(ANY_PACKAGE, *Asset.AssetClass.ToString());
		if (!Class)
		{
			continue;
		}
		if (Class->IsChildOf(UMediaPlayer::StaticClass()))
		{
			++MediaPlayers;
		}
		else if (Class->IsChildOf(UBaseMediaSource::StaticClass()))
		{
			++MediaSources;
		}
		else if (Class->IsChildOf(UMediaTexture::StaticClass()))
		{
			++MediaTextures;
		}
		else if (Class->IsChildOf(UMediaOutput::StaticClass()))
		{
			++MediaOutputs;
		}
	}
}

void UNorvoManager::UpdateVideoStatus()
{
	VideoStatus.Reset();
	ModeString = GetModeAsString();

	const FMediaState Media = ReadMediaState();
	if (!Media.bDeviceValid)
	{
		VideoStatus.SetError(TEXT("No video cards detected: Use the Blackmagic Desktop Video Setup or AJA Control Panel to confirm your cards are installed"));
		return;
	}
	if (!Media.bGotFormats)
	{
		VideoStatus.SetError(TEXT("Could not fetch media I/O formats"));
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		VideoStatus.SetError(TEXT("Could not access Norvo VP Settings - this is not recoverable, please restart engine."));
		return;
	}
	const FString SettingsFormat = Settings->GetMediaFormatString();

	// A card may report an interlaced signal as progressive at the field-pair rate (and the other way round): that is
	// the same signal, so the format texts are not compared then.
	const bool bSkipInputCheck = Settings->IoStandard == EMediaIOStandardType::Interlaced && Media.InputStandard == EMediaIOStandardType::Progressive && SameRate(Settings->FrameRate, Media.InputFrameRate);
	const bool bNoInputCompare = CachedMode == ENorvoVirtualProductionMode::ZVP_PreKeyer || CachedMode == ENorvoVirtualProductionMode::ZVP_Recorder;
	if (!bNoInputCompare && !Media.InputFormat.Equals(SettingsFormat, ESearchCase::IgnoreCase) && !bSkipInputCheck)
	{
		VideoStatus.SetError(FString::Printf(TEXT("Input video format (%s) does not match the format in the Norvo Tessaly Settings (%s)"), *Media.InputFormat, *SettingsFormat));
		return;
	}
	const bool bSkipOutputCheck = Settings->IoStandard == EMediaIOStandardType::Progressive && Media.OutputStandard == EMediaIOStandardType::Interlaced && SameRate(Settings->FrameRate, Media.OutputFrameRate);
	if (!Media.OutputFormat.Equals(SettingsFormat, ESearchCase::IgnoreCase) && CachedMode != ENorvoVirtualProductionMode::ZVP_Recorder && !bSkipOutputCheck)
	{
		VideoStatus.SetError(FString::Printf(TEXT("Output video format (%s) does not match the format in the Norvo Tessaly Settings (%s)"), *Media.OutputFormat, *SettingsFormat));
		return;
	}

	UNorvoMultiCameraManager* CameraManager = UNorvoMultiCameraManager::Get();
	if (!CameraManager)
	{
		VideoStatus.SetError(TEXT("Camera Manager not found - this is not recoverable, please restart engine."));
		return;
	}
	const TArray<AActor*> Cameras = CameraManager->GetCameras();
	int32 CameraCount = 0;
	for (const AActor* Camera : Cameras)
	{
		if (Camera && !Camera->IsPendingKill())
		{
			++CameraCount;
		}
	}
	const TCHAR* const NoCameraText = TEXT("No NorvoCamera found in the scene. Add a NorvoStage to your scene to enable the video I/O");
	if (CameraCount == 0)
	{
		VideoStatus.SetError(NoCameraText);
		return;
	}
	if (CameraCount >= 3 && !bNoInputCompare)
	{
		VideoStatus.SetError(FString::Printf(TEXT("Too many cameras found in the scene. There should only be one NorvoCamera for %s mode"), *ModeString));
		return;
	}
	AActor* Camera = Cameras[0];
	INorvoCameraInterface* CameraInterface = Camera ? Cast<INorvoCameraInterface>(Camera) : nullptr;
	if (!CameraInterface)
	{
		VideoStatus.SetError(NoCameraText);
		return;
	}
	if (!CameraInterface->IsAllowedMode(CachedMode))
	{
		VideoStatus.SetError(FString::Printf(TEXT("Camera is of the wrong mode: Add a NorvoCamera%s to your scene "), *ModeString));
		return;
	}
	TArray<FAssetData> MediaAssets;
	if (IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		AssetRegistry->GetAssetsByPath(FName(MediaFolder), MediaAssets, true, false);
	}
	if (MediaAssets.Num() == 0)
	{
		VideoStatus.SetError(FString::Printf(TEXT("No media assets found: Use the Video Controller panel to re-create the appropriate Unreal assets for %s mode."), *ModeString));
		return;
	}

	const int32 Inputs = CameraInterface->MediaInputCount();
	const int32 Outputs = CameraInterface->MediaOutputCount();
	int32 Players = 0;
	int32 Sources = 0;
	int32 Textures = 0;
	int32 MediaOutputs = 0;
	CountMediaAssets(Players, Sources, Textures, MediaOutputs);
	if (Inputs != Players || Inputs != Sources || Inputs != Textures)
	{
		VideoStatus.SetError(FString::Printf(TEXT("Incorrect input media assets: Use the Video Controller to generate the appropriate Unreal assets for %s mode."), *ModeString));
		return;
	}
	if (Outputs != MediaOutputs)
	{
		VideoStatus.SetError(FString::Printf(TEXT("Incorrect output media assets: Use the Video Controller to generate the appropriate Unreal assets for %s mode."), *ModeString));
		return;
	}

	if (Inputs >= 1 && !Media.bFillPlaying)
	{
		VideoStatus.SetError(TEXT("Input video is not playing. Check the configuration in the video controller matches your input video format."));
		return;
	}
	if (Inputs == 2 && !Media.bKeyPlaying)
	{
		VideoStatus.SetError(TEXT("Key input video is not playing. Check the configuration in the video controller matches your input video format."));
		return;
	}
	if (Outputs >= 1 && !Media.bFillCapturing)
	{
		VideoStatus.SetError(Media.bFillViewport
			? TEXT("Output video is not capturing. Check the configuration in the video controller matches your required video format, and check the Output Log for additional information.")
			: TEXT("Output video is not capturing. Please open the Windows > Viewports > Fill Viewport,  set the Viewport Type to Norvo Fill Output and then Refresh"));
		return;
	}
	if (Outputs == 2 && !Media.bKeyCapturing)
	{
		if (Media.bKeyViewport)
		{
			VideoStatus.SetWarning(TEXT("Key output video is not capturing. Check the configuration in the video controller matches your required video format, and check the Output Log for additional information."));
		}
		else
		{
			VideoStatus.SetError(TEXT("Output video is not capturing. Please open the Windows > Viewports > Key Viewport,  set the Viewport Type to Norvo Key Output and then Refresh"));
		}
		return;
	}

	if (Media.InputFormat.Equals(Media.OutputFormat, ESearchCase::IgnoreCase) || Media.InputFormat.Equals(TEXT("No Input"), ESearchCase::IgnoreCase) || bSkipOutputCheck || bSkipInputCheck)
	{
		VideoStatus.SetGood();
	}
	else
	{
		VideoStatus.SetWarning(FString::Printf(TEXT("Input format (%s) does not match output format (%s)"), *Media.InputFormat, *Media.OutputFormat));
	}
}

