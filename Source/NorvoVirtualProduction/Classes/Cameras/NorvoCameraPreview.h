#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoCameraInterface.h"
#include "NorvoCameraPreview.generated.h"

class UNorvoLiveLinkComponentController;
class UNorvoSceneCaptureComponent2D;
class UTextRenderComponent;
class UTextureRenderTarget2D;

/**
 * A camera of the studio preview engine: it renders the scene from one studio camera's tracking into that camera's
 * render target, for the multiview the preview engine composites, and shows its camera number in the editor.
 */
UCLASS(Config = Engine, BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoCameraPreview : public AActor, public INorvoCameraInterface
{
	GENERATED_BODY()

public:
	ANorvoCameraPreview();

	/** Makes this the preview of studio camera N (1 and up): its subject, label, text and render target. */
	void SetCameraIdent(int32 N);
	int32 GetCameraIndent() const { return CameraIdent; }
	/** Follows the LiveLink subject "Cam<N>" of this camera number, matched ignoring case. */
	void UpdateLiveLinkSubject();

	UNorvoSceneCaptureComponent2D* GetSceneCapture() const { return SceneCapture; }
	UTextRenderComponent* GetIdentTextRender() const { return IdentTextRender; }
	UTextureRenderTarget2D* GetOutputRenderTarget() const { return OutputRenderTarget; }
	UNorvoLiveLinkComponentController* GetNorvoLiveLink() const { return NorvoLiveLink; }

	// INorvoCameraInterface: a preview camera is placed by the studio set-up, never for a mode.
	int32 MediaInputCount() override { return 2; }
	int32 MediaOutputCount() override { return 1; }

	void OnConstruction(const FTransform& Transform) override;
	/** Only when a subclass or Blueprint switches ticking on: the capture's lens follows the tracked lens. */
	void Tick(float DeltaSeconds) override;

protected:
	void BeginPlay() override;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	int32 CameraIdent = 0;

	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UNorvoSceneCaptureComponent2D* SceneCapture = nullptr;

	UPROPERTY()
	UTextureRenderTarget2D* OutputRenderTarget = nullptr;

	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UTextRenderComponent* IdentTextRender = nullptr;

	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UNorvoLiveLinkComponentController* NorvoLiveLink = nullptr;
};
