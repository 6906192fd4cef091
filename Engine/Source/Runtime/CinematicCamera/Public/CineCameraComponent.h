#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "CineCameraComponent.generated.h"

/** The sensor ("filmback") the lens projects onto, in millimetres. */
USTRUCT(BlueprintType)
struct CINEMATICCAMERA_API FCameraFilmbackSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ClampMin = "0.001", Units = mm))
	float SensorWidth = 24.89f;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "Filmback", meta = (ClampMin = "0.001", Units = mm))
	float SensorHeight = 18.67f;

	/** Width over height; kept in step with the two sizes. */
	UPROPERTY(Interp, VisibleAnywhere, BlueprintReadOnly, Category = "Filmback")
	float SensorAspectRatio = 1.33f;

	void RecalcSensorAspectRatio() { SensorAspectRatio = SensorHeight > 0.f ? SensorWidth / SensorHeight : 0.f; }
};

/** The range of the lens: the focal length is kept inside it. */
USTRUCT(BlueprintType)
struct CINEMATICCAMERA_API FCameraLensSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens", meta = (ClampMin = "0.001", Units = mm))
	float MinFocalLength = 4.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens", meta = (ClampMin = "0.001", Units = mm))
	float MaxFocalLength = 1000.f;
};

/**
 * A camera described as a film camera is: sensor and focal length. The field of view follows from them, so the
 * base component's field of view and aspect ratio are always those of the current filmback and focal length.
 */
UCLASS(Blueprintable, ClassGroup = Camera, meta = (BlueprintSpawnableComponent))
class CINEMATICCAMERA_API UCineCameraComponent : public UCameraComponent
{
	GENERATED_BODY()

public:
	UCineCameraComponent();

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings")
	FCameraFilmbackSettings Filmback;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings")
	FCameraLensSettings LensSettings;

	/** In millimetres. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings", meta = (Units = mm))
	float CurrentFocalLength = 35.f;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "Current Camera Settings")
	float CurrentAperture = 2.8f;

	UFUNCTION(BlueprintCallable, Category = "Cine Camera")
	void SetCurrentFocalLength(float InFocalLength);

	UFUNCTION(BlueprintCallable, Category = "Cine Camera")
	void SetFilmback(const FCameraFilmbackSettings& NewFilmback);

	UFUNCTION(BlueprintPure, Category = "Cine Camera")
	float GetHorizontalFieldOfView() const;

	UFUNCTION(BlueprintPure, Category = "Cine Camera")
	float GetVerticalFieldOfView() const;

	/** A field of view becomes the focal length that gives it on the current filmback. */
	void SetFieldOfView(float InFieldOfView) override;

	void PostInitProperties() override;

private:
	/** Clamps the focal length to the lens and derives the field of view and aspect ratio from the filmback. */
	void RecalcDerivedData();
};
