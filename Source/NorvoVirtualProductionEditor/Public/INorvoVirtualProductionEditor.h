#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "NorvoVideoTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

class AGameModeBase;
class UMediaSource;
class UMediaTexture;
class UNorvoCameraSettings;
class UUserWidget;
class UWorld;

/** Slate text and take number of the Take Recorder panel's take. */
struct FNorvoTakeSlateInfo
{
	FString Slate;
	int32 TakeNumber = 0;
};

/**
 * The seam between the editor module and the modules built without the editor. Editor code reaches it by name at the
 * call (Get, which loads the module), makes one call and keeps no reference. Runtime code asks GetIfLoaded instead:
 * a game does not load the editor module, and runtime code then skips the editor-only work rather than force it in.
 * Every operation has a neutral default here; the editor module overrides them all. Game thread only.
 */
class INorvoVirtualProductionEditor : public IModuleInterface
{
public:
	static inline INorvoVirtualProductionEditor& Get()
	{
		return FModuleManager::LoadModuleChecked<INorvoVirtualProductionEditor>("NorvoVirtualProductionEditor");
	}

	/** The editor module when this process has loaded it; null otherwise (a game). Never loads it. */
	static inline INorvoVirtualProductionEditor* GetIfLoaded()
	{
		return FModuleManager::GetModulePtr<INorvoVirtualProductionEditor>("NorvoVirtualProductionEditor");
	}

	static inline bool IsAvailable()
	{
		return FModuleManager::Get().IsModuleLoaded("NorvoVirtualProductionEditor");
	}

	// Remote-render hooks
	virtual void RemoteRenderStartRecord() {}
	virtual bool CheckRemoteRenderSourceControl(FString& OutMessage) { return false; }
	virtual bool TriggerRemoteRender(UObject* MainSequence) { return false; }
	virtual bool FailRemoteRender(const FString& Reason) { return false; }

	// Hooks of the runtime's first tick and of take saving
	virtual void InitLevelSequenceFrameRate() {}
	virtual void CreateCameraTransformOverlay() {}
	virtual void AddTakeMetaData(UObject* Sequence, const TArray<FString>& ExtraData) {}
	/** Writes the take metadata text file of each recorded camera beside a saved take; false when none was written. */
	virtual bool WriteTakeMetaDataFile(UObject* Sequence) { return false; }

	// Camera-body settings
	virtual void SetCameraSettings(UNorvoCameraSettings* CameraSettings) {}
	/** Forgets the stored settings object when it is CameraSettings: an older object going away leaves a newer one. */
	virtual void ClearCameraSettings(const UNorvoCameraSettings* CameraSettings) {}
	virtual UNorvoCameraSettings* GetCameraSettings() { return nullptr; }
	virtual bool SubscribeCameraSettings(UObject* Listener) { return false; }
	virtual bool UnsubscribeCameraSettings(UObject* Listener) { return false; }

	// Take Recorder panel and remote-render readiness
	virtual void TakeRecorderStartRecording() {}
	/**
	 * The level sequence the last TakeRecorderStartRecording made the Take Recorder record into, under the name the
	 * Take Recorder gave it; null when that call started no take.
	 */
	virtual UObject* GetTakeRecorderTake() { return nullptr; }
	virtual bool IsTakeRecorderRecording() { return false; }
	virtual bool CanTakeRecorderRecord() { return false; }
	virtual bool IsRemoteRenderReady() { return false; }
	virtual void TakeRecorderStopRecording() {}

	// Play-in-editor and world
	virtual void PlayInEditor() {}
	virtual void StopPlayInEditor() {}
	virtual bool IsPlayInEditor() { return false; }
	virtual bool IsViewportLockedToActor(const FName& ActorName) { return false; }

	// Take slate and panel tab
	virtual FNorvoTakeSlateInfo GetTakeSlateInfo() { return FNorvoTakeSlateInfo(); }
	virtual void ResetTakeRecorder() {}
	virtual FString GetTakeSlate() { return FString(); }
	virtual int32 GetTakeNumber() { return 0; }
	virtual UWorld* GetWorld() { return nullptr; }

	// Assets
	virtual UObject* DuplicateAsset(const FString& Name, const FString& PackagePath, UObject* Source) { return nullptr; }
	virtual void SaveAsset(UObject* Asset, const FString& Name) {}
	virtual UObject* CreateStreamMediaSource(const FString& Name, const FString& PackagePath) { return nullptr; }
	virtual UObject* CreateCustomTimeStep(const FString& Name, const FString& PackagePath, const FName& DeviceProtocol) { return nullptr; }
	virtual UObject* CreateErosionRenderTarget(const FString& Name, const FString& PackagePath) { return nullptr; }

	// Editor state for the runtime
	virtual bool IsMovieCaptureActive() { return false; }
	virtual bool GetViewportCameraInfo(FVector& OutLocation, FRotator& OutRotation) { return false; }
	virtual bool LoadLevel(const FString& Map) { return true; }
	virtual void OpenTakeRecorder() {}
	virtual bool GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode) { return false; }
	virtual void SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode) {}

	// Video state of the active camera (the Fill signal unless a signal is given)
	virtual bool IsMediaDeviceValid() { return false; }
	virtual bool GetMediaFormatStrings(FString& Input, FString& Output) { return false; }
	virtual FFrameRate GetInputFrameRate() { return FFrameRate(60000, 1); }
	virtual FFrameRate GetOutputFrameRate() { return FFrameRate(60000, 1); }
	virtual EMediaIOStandardType GetInputStandard() { return EMediaIOStandardType::Progressive; }
	virtual EMediaIOStandardType GetOutputStandard() { return EMediaIOStandardType::Progressive; }
	virtual bool GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing) { return false; }
	virtual UMediaSource* GetMediaSource(ENorvoMediaIOSignal Signal) { return nullptr; }
	virtual UMediaTexture* GetMediaTexture(ENorvoMediaIOSignal Signal) { return nullptr; }
	virtual bool HasViewportLayoutEntity(ENorvoMediaIOSignal Signal) { return false; }

	// Multiviewer overlay and render-manager address
	virtual TWeakObjectPtr<UUserWidget> GetMultiviewerOverlayWidget() { return TWeakObjectPtr<UUserWidget>(); }
	virtual void ResetMultiviewerOverlayWidget() {}
	virtual FString GetRenderManagerAddress() { return FString(); }
};
