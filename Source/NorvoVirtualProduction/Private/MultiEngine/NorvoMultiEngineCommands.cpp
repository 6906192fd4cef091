/*
 * Runs on this engine the commands that other engines send: recording starts and stops through the
 * recorder, camera cuts, level streaming and animation triggers. Start record, stop record and
 * animation trigger also tell the listener the server bridge holds, even when the engine work was
 * refused or had nothing to act on. Custom values have no engine work and go only to the listener
 * the caller passes. Every listener call goes through the same check that the object lives and
 * implements the broadcast interface.
 */
#include "MultiEngine/NorvoMultiEngineCommands.h"

#include "Animations/NorvoAnimationManager.h"
#include "INorvoVirtualProduction.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "Misc/App.h"
#include "MultiEngine/NorvoMultiEngineBroadcastInterface.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionServer.h"

namespace
{
	/** The listener when it still lives and implements the interface; null otherwise. */
	UObject* FindListener(UObject* Listener)
	{
		// The interface check lets the Execute_ calls reach any object that implements the
		// interface; a destroyed or pending-kill listener gives null.
		return IsValid(Listener) && Listener->GetClass()->ImplementsInterface(UNorvoMultiEngineBroadcastInterface::StaticClass()) ? Listener : nullptr;
	}

	UObject* BridgeListener()
	{
		// Fetched again on every command, so a listener set or cleared between commands is the one
		// that is used.
		return FindListener(FNorvoVirtualProductionServer::Get().GetListener());
	}
}

void FNorvoMultiEngineCommands::StartRecord()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	if (Recorder && Recorder->IsTakeRecording())
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Received event to start record but already recording"));
	}
	else if (!(Recorder && Recorder->StartStopRecordActors(FApp::GetTimecode(), false)))
	{
		// Not recording: saying "already recording" would send the operator the wrong way. The recorder logged why.
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Received event to start record but the take could not start"));
	}
	// Reached in all three cases (already recording, failed start, started), so the listener hears
	// every start command received.
	if (UObject* Listener = BridgeListener())
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedStartRecord(Listener);
	}
}

void FNorvoMultiEngineCommands::StopRecord()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// Only a running take reaches StartStopRecordActors, which then ends it; a default FTimecode
	// goes with the stop.
	if (!Recorder || !Recorder->IsTakeRecording())
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Received event to stop record but already stopped"));
	}
	else if (!Recorder->StartStopRecordActors(FTimecode(), false))
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Received event to stop record but the take could not be saved"));
	}
	if (UObject* Listener = BridgeListener())
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedStopRecord(Listener);
	}
}

void FNorvoMultiEngineCommands::SelectCamera(int32 CameraIndex)
{
	UNorvoMultiCameraManager* CameraManager = UNorvoMultiCameraManager::Get();
	if (CameraManager && CameraIndex >= 0)
	{
		// The log counts from one: index 0 is logged as camera 1. A negative index is dropped
		// here, and the upper bound is left to the manager.
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Cutting to camera %d"), CameraIndex + 1);
		CameraManager->SetActiveCameraIndex(CameraIndex, false);
	}
}

void FNorvoMultiEngineCommands::SelectLevel(int32 LevelIndex)
{
	UNorvoLevelSubsystem* LevelSubsystem = UNorvoLevelSubsystem::Get();
	if (!LevelSubsystem)
	{
		return;
	}
	const FLevels Levels = LevelSubsystem->GetLevels();
	// A negative or too large index does nothing; Levels is the list as it stands at this call.
	if (Levels.SubLevels.IsValidIndex(LevelIndex))
	{
		LevelSubsystem->SetStreamLevel(Levels.SubLevels[LevelIndex]);
	}
}

void FNorvoMultiEngineCommands::TriggerAnimation(const FString& Key)
{
	UNorvoAnimationManager* AnimationManager = UNorvoAnimationManager::Get();
	UNorvoMultiCameraManager* CameraManager = UNorvoMultiCameraManager::Get();
	if (AnimationManager && CameraManager)
	{
		const TArray<AActor*> Cameras = CameraManager->GetCameras();
		if (Cameras.Num() > 0)
		{
			// The animation always plays on the first camera the manager lists; with no cameras
			// nothing plays, but the listener below is still told.
			AnimationManager->PlayReceivedAnimation(Cameras[0], Key);
		}
	}
	if (UObject* Listener = BridgeListener())
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedAnimationKey(Listener, Key);
	}
}

void FNorvoMultiEngineCommands::NotifyCustom(UObject* Listener, uint8 Value)
{
	if (UObject* Live = FindListener(Listener))
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedMultiEngineBroadcast(Live, Value);
	}
}

void FNorvoMultiEngineCommands::NotifyCustomEight(UObject* Listener, const FEightBytes& Bytes)
{
	if (UObject* Live = FindListener(Listener))
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedMultiEngineBroadcastEight(Live, Bytes);
	}
}

void FNorvoMultiEngineCommands::NotifyCustomInt(UObject* Listener, int32 Value)
{
	if (UObject* Live = FindListener(Listener))
	{
		INorvoMultiEngineBroadcastInterface::Execute_OnReceivedMultiEngineBroadcastInt(Live, Value);
	}
}
