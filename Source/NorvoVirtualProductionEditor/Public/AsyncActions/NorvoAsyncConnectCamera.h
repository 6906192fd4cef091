#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "CameraSettings/NorvoCameraSettingsTypes.h"
#include "NorvoAsyncConnectCamera.generated.h"

class UNorvoCameraSettings;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnCameraConnected, bool, Success, UNorvoCameraSettings*, CameraSettings, FString, ErrorMessage);

/**
 * The asynchronous node that connects a camera body by network address. On success the camera's settings object
 * receives its live properties from then on, and the editor keeps it as the current camera.
 */
UCLASS(ClassGroup = Norvo)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoAsyncConnectCamera : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	/** Raised once, on the game thread, with the outcome of the connection. */
	UPROPERTY(BlueprintAssignable)
	FOnCameraConnected Completed;

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (BlueprintInternalUseOnly = "true", WorldContext = "InWorldContextObject", ToolTip = "Connect camera asynchronously."))
	static UNorvoAsyncConnectCamera* AsyncConnectCamera(UObject* InWorldContextObject, ENorvoCameraSettingsType InCameraType, FString InIPAddress, FString InPassword, bool bInNoTimecode);

	virtual void Activate() override;

private:
	/** The game-thread end of a connection the camera accepted. */
	void FinishConnected(UNorvoCameraSettings* CameraSettings);
	/** The game-thread end of a connection that failed, with the library's reason. */
	void FinishFailed(const FString& Reason);

	/** Held weakly: a caller (a widget) that goes away while the camera answers gets no event. */
	UPROPERTY()
	TWeakObjectPtr<UObject> WorldContextObject;

	UPROPERTY()
	FString IPAddress;

	/** Typed by the operator; handed to the library once, then wiped. Never logged, never saved. */
	UPROPERTY(Transient)
	FString Password;

	UPROPERTY()
	bool bNoTimecode = false;

	UPROPERTY()
	ENorvoCameraSettingsType CameraType = ENorvoCameraSettingsType::ZCST_Arri;
};
