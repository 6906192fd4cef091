#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoKeyParameters.h"
#include "LiveLinkTypes.h"
#include "NorvoCameraProgram.generated.h"

class UTextureRenderTarget2D;

/**
 * The camera of the studio program engine: a post-keyer camera that follows one of up to four studio cameras,
 * through that camera's LiveLink subject or, for a camera without one, by copying its transform, and keys the
 * multiview preview with its own parameters.
 */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraProgram : public ANorvoCameraPostKeyer
{
	GENERATED_BODY()

public:
	ANorvoCameraProgram(const FObjectInitializer& ObjectInitializer);

	/** The engine's keyer parameters for the multiview on the preview engine. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Chromakey")
	FNorvoKeyParameters PreviewKeyParameters;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Chromakey")
	UTextureRenderTarget2D* MultiCamPreviewRenderTarget = nullptr;

	/**
	 * Follows studio camera Index (0 to 3): its LiveLink subject when it has one, else the transform of Camera. False,
	 * with nothing changed, for an index outside 0 to 3; false, with only the subject changed, without a valid Camera.
	 */
	bool SetActiveCamera(TWeakObjectPtr<AActor> Camera, int32 Index);
	int32 GetActiveCameraIndex() const { return ActiveCameraIndex; }
	bool GetIsPlaying() const { return bIsPlaying; }
	const TArray<FLiveLinkSubjectName>& GetSubjectNames() const { return SubjectNames; }

	// INorvoCameraInterface: the program camera is placed by the studio set-up, never for a mode.
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return false; }

	void Tick(float DeltaSeconds) override;

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

private:
	void UpdateSubjectNames();
	void RenderMultiview() {}
	void ResetMultiview() {}

	/** The studio cameras' subjects, in the LiveLink client's order. */
	UPROPERTY()
	TArray<FLiveLinkSubjectName> SubjectNames;

	UPROPERTY()
	TWeakObjectPtr<AActor> ActiveCamera;

	UPROPERTY()
	int32 ActiveCameraIndex = 0;

	UPROPERTY()
	bool bIsPlaying = false;

	TMap<FName, float> KeyScalars;
	TMap<FName, FLinearColor> KeyColors;
};
