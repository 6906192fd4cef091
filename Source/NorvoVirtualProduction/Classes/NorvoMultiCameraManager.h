#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "UObject/Object.h"
#include "NorvoMultiCameraManager.generated.h"

class AActor;

/**
 * Keeps the camera actors of the current world and decides which one is active; also holds the addresses of the
 * studio's video switcher and keyer for the component that talks to them. A rooted singleton.
 */
UCLASS(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoMultiCameraManager : public UObject
{
	GENERATED_BODY()

public:
	UNorvoMultiCameraManager();

	/** The singleton, created on first use. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Multi Camera Manager", Keywords = "Norvo Video Camera Manager"))
	static UNorvoMultiCameraManager* Get();

	/** Frames between a switch request and the switch. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	int32 CameraSwitchFrameDelay = 4;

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

	/**
	 * Asks for Camera to become the active camera. Cameras call it when they start playing; Switch is kept for
	 * Blueprints and not used.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetActiveCamera(AActor* Camera, bool Switch = false, bool OutputEnabled = true);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetActiveCameraIndex() const { return ActiveCameraIndex; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool HasActiveCamera() const { return ActiveCameraIndex >= 0; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool HasPendingCamera() const { return PendingCameraIndex >= 0; }

	/** Play-in-editor started or ended: nothing is active any more. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void EnteredPIE();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void LeftPIE();

	/** Finds the camera actors of the current world again; placing a camera asks for it. */
	void ReloadCameras();
	void OnLevelLoad();
	void OnLevelTearDown();
	void SetKeyerFirstTick(bool bInKeyerFirstTick) { bKeyerFirstTick = bInKeyerFirstTick; }

	const FIPv4Address& GetSwitcherAddress() const { return SwitcherAddress; }
	const FIPv4Address& GetKeyerAddress() const { return KeyerAddress; }
	bool IsSwitcherReconnectRequested() const { return bSwitcherReconnectRequested; }
	bool IsKeyerFirstTick() const { return bKeyerFirstTick; }

private:
	void UpdateSwitcherAddress(const FString& Text);
	void UpdateKeyerAddress(const FString& Text);
	void ClearCameras();

	UPROPERTY()
	FString KeyerPresetName = TEXT("camera1");

	FIPv4Address SwitcherAddress;
	FIPv4Address KeyerAddress;
	int32 PendingCameraIndex = -1;
	int32 ActiveCameraIndex = -1;
	int32 SwitchFramesLeft = 0;
	bool bSwitcherConnected = false;
	bool bSwitcherReconnectRequested = true;
	bool bKeyerFirstTick = true;
	bool bIsClassDefault = false;
	bool bOutputEnabled = true;
	bool bNoCamerasLogged = false;
	bool bPreviewModeHasOutput = false;
};
