#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"
#include "CameraSettings/NorvoCameraSettingsTypes.h"
#include "UObject/Interface.h"
#include "NorvoCameraSettingsInterface.generated.h"

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoCameraSettingsInterface : public UInterface
{
	GENERATED_BODY()
};

/** What a listener of a connected camera body hears: one event per property the camera reports. */
class NORVOVIRTUALPRODUCTIONEDITOR_API INorvoCameraSettingsInterface
{
	GENERATED_BODY()

public:
	/** Aspect ratio height - only supported on Sony Venice */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void AspectRatioHeightChanged(float Height);

	/** Aspect ratio width - only supported on Sony Venice */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void AspectRatioWidthChanged(float Width);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void BaseISOChanged(int32 BaseISO);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void CameraDisconnected(bool Timeout);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void CameraIdChanged(int32 CameraId);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void ColorTemperatureChanged(int32 ColorTemperature);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void ExposureIndexChanged(int32 ExposureIndex);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void FrameRateChanged(float FPS);

	/** Video format height - only supported on Sony Venice */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void HeightChanged(int32 Height);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void IsRecordingChanged(bool IsRecording);

	/** Iris value in 1/1000th stops with 1000 = T1, -1 for invalid, -2 for closed, -3 for near-closed */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void LensApertureChanged(int32 Stops);

	/** Focal distance in mm. 0 for unknown, -1 for infinity */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void LensFocalDistanceChanged(int32 FocalDistancemm);

	/** Focal length (zoom) in 1/1000th mm. 0 for invalid/unknown */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void LensFocalLengthChanged(int32 FocalLength);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void MediaStatusChanged(FNorvoCameraSettingsMediaStatus MediaStatus);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void NeutralDensityChanged(int32 NeutralDensity);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void ProjectFrameRateChanged(FNorvoCameraSettingsProjectFrameRate ProjectFrameRate);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void RecordRemainingChanged(int32 Seconds);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void ShutterAngleChanged(float ShutterAngle);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void TimecodeChanged(FTimecode Timecode);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void TimecodeModeChanged(bool IsFreeRun);

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void TintChanged(float Tint);

	/** Video format width - only supported on Sony Venice */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo|Camera Settings")
	void WidthChanged(int32 Width);
};
