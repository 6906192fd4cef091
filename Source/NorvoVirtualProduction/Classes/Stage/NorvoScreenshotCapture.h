#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoScreenshotCapture.generated.h"

class UNorvoSceneCaptureComponent2D;
class UTextureRenderTarget2D;

/**
 * Takes one still of the scene from the active camera (or, without one, the local player's camera) at the project's
 * video frame size and saves it as "preview.png" in the engine's screenshot folder: the preview of a remote render
 * job. Pixels the scene did not cover come out transparent.
 */
UCLASS(Config = Engine, BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoScreenshotCapture : public AActor
{
	GENERATED_BODY()

public:
	ANorvoScreenshotCapture();

	/** Takes and saves the image; true when the file was written. */
	bool Capture();

	UNorvoSceneCaptureComponent2D* GetSceneCapture() const { return SceneCapture; }

private:
	/** Moves the actor and the capture to the current view; false when there is none. */
	bool SetCameraToPlayerView();

	UPROPERTY(Instanced)
	USceneComponent* NorvoTransform = nullptr;

	UPROPERTY(Instanced)
	UNorvoSceneCaptureComponent2D* SceneCapture = nullptr;

	UPROPERTY()
	UTextureRenderTarget2D* SceneRenderTarget = nullptr;

	UPROPERTY()
	FTransform DefaultTransform;
};
