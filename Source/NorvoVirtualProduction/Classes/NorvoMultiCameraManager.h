#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "NorvoVirtualProductionMode.h"
#include "Tickable.h"
#include "UObject/Object.h"
#include "NorvoMultiCameraManager.generated.h"

class AActor;
class ANorvoCameraBase;
class APlayerController;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnActiveCameraValidChange, bool, bIsValid);

/**
 * Keeps the camera actors of the current world and decides which one is active; also holds the addresses of the
 * studio's video switcher and keyer for the component that talks to them. A rooted singleton that ticks in the editor
 * and in play.
 *
 * A switch waits CameraSwitchFrameDelay frames after the request, so the render and the video path change over on the
 * same frame; a request made while another waits is refused, not queued.
 */
UCLASS(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoMultiCameraManager : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	/** The active camera changed: the camera, and in pre-keyer mode the key camera (else empty). */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnActiveCameraChanged, TWeakObjectPtr<AActor> /*ActiveCamera*/, TWeakObjectPtr<AActor> /*PreKeyerKeyCamera*/);

	UNorvoMultiCameraManager();

	/** The singleton, created on first use. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Multi Camera Manager", Keywords = "Norvo Video Camera Manager"))
	static UNorvoMultiCameraManager* Get();

	/** Frames between a switch request and the switch. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	int32 CameraSwitchFrameDelay = 4;

	/**
	 * Asks for Camera to become the active camera after the frame delay. Refused while another switch waits and for a
	 * camera that is not in the list. Cameras call it when they start playing; Switch is kept for Blueprints and not used.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetActiveCamera(AActor* Camera, bool Switch = false, bool OutputEnabled = true);

	/** SetActiveCamera with the camera at Index of the sorted list. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetActiveCameraIndex(int32 Index, bool Switch = false);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetActiveCameraIndex() const { return ActiveCameraIndex; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool HasActiveCamera() const { return ActiveCameraIndex >= 0; }

	/** A switch was requested; stays true once it completed. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool HasPendingCamera() const { return PendingCameraIndex >= 0; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsActiveCamera(ANorvoCameraBase* Camera);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsActiveCameraIndex(int32 Camera) const { return HasActiveCamera() && ActiveCameraIndex == Camera; }

	/** The cameras of the list that still exist, in list order. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TArray<AActor*> GetCameras() const;

	/** The first studio program camera of the list, or null. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	AActor* GetProgramCamera() const;

	/** Drops the list (and with it every reference into the world) and tells listeners there is no camera. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void EmptyCameras();

	/** Play-in-editor started or ended: nothing is active any more and the list is that of the new world. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void EnteredPIE();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void LeftPIE();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsSwitcherConnected() const { return bSwitcherConnected; }

	/** Asks for the switcher connection to be made again. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void ReconnectSwitcher() { bSwitcherReconnectRequested = true; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetSwitcherIpAddress(const FString& InSwitcherIpAddress);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetKeyerIpAddress(const FString& InKeyerIpAddress);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool PreviewModeHasOutput() const { return bPreviewModeHasOutput; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetPreviewModeHasOutput(bool HasOutput) { bPreviewModeHasOutput = HasOutput; }

	/** Finds the camera actors of the current world again, sorted by name; placing a camera asks for it. */
	void ReloadCameras();
	/** A level was loaded: nothing is active; a waiting switch goes on when its camera is in the new level. */
	void OnLevelLoad();
	/** The level goes away: the list drops its cameras. */
	void OnLevelTearDown();

	/** The active camera, or empty. */
	TWeakObjectPtr<AActor> GetActiveCameraActor() const;
	FOnActiveCameraChanged& OnActiveCameraChanged() { return OnActiveCameraChangedEvent; }

	/** The camera class each production mode places; null for the modes whose cameras are placed by hand. */
	static UClass* ClassForMode(ENorvoVirtualProductionMode Mode);

	void SetKeyerFirstTick(bool bInKeyerFirstTick) { bKeyerFirstTick = bInKeyerFirstTick; }
	const FIPv4Address& GetSwitcherAddress() const { return SwitcherAddress; }
	const FIPv4Address& GetKeyerAddress() const { return KeyerAddress; }
	bool IsSwitcherReconnectRequested() const { return bSwitcherReconnectRequested; }
	bool IsKeyerFirstTick() const { return bKeyerFirstTick; }
	bool IsOutputEnabled() const { return bOutputEnabled; }

	// FTickableGameObject
	void Tick(float DeltaTime) override;
	ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	bool IsTickableInEditor() const override { return true; }
	bool IsTickableWhenPaused() const override { return false; }
	TStatId GetStatId() const override { return TStatId(); }

private:
	void UpdateSwitcherAddress(const FString& Text);
	void UpdateKeyerAddress(const FString& Text);
	void ClearCameras();
	int32 GetIndexForCamera(AActor* Camera);
	/** The index of the live camera of that name, ignoring case; -1 when none. */
	int32 FindCameraIndexByName(const FString& CameraName) const;
	void CompletePendingSwitch();
	void BroadcastNoCamera();

	UPROPERTY(BlueprintAssignable, Category = "Norvo")
	FOnActiveCameraValidChange ActiveCameraValidChange;

	UPROPERTY()
	FString KeyerPresetName = TEXT("camera1");

	/** The camera actors, sorted by name. Weak: the manager outlives every world. */
	UPROPERTY()
	TArray<TWeakObjectPtr<AActor>> Cameras;

	/** Player 0 of the world, whose view target follows the active camera. */
	UPROPERTY()
	TWeakObjectPtr<APlayerController> PlayerController;

	FOnActiveCameraChanged OnActiveCameraChangedEvent;
	FIPv4Address SwitcherAddress;
	FIPv4Address KeyerAddress;
	int32 PendingCameraIndex = -1;
	int32 ActiveCameraIndex = -1;
	/**
	 * Names of the requested and active cameras: a reloaded list finds them again by name (a play-in-editor copy
	 * carries the name of its editor camera), so an index never comes to mean another camera.
	 */
	FString PendingCameraName;
	FString ActiveCameraName;
	int32 SwitchFramesLeft = 0;
	bool bSwitcherConnected = false;
	bool bSwitcherReconnectRequested = true;
	bool bKeyerFirstTick = true;
	bool bIsClassDefault = false;
	bool bOutputEnabled = true;
	bool bNoCamerasLogged = false;
	bool bPreviewModeHasOutput = false;
};
