#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "SceneCaptureComponent.generated.h"

class UStaticMesh;

/** Which primitives a scene capture draws. */
UENUM()
enum class ESceneCapturePrimitiveRenderMode : uint8
{
	/** Every primitive of the scene, less the hidden ones. */
	PRM_LegacySceneCapture,
	/** The scene's primitives, less the hidden ones. */
	PRM_RenderScenePrimitives,
	/** Only the primitives shown by the capture's list. */
	PRM_UseShowOnlyList,
};

/**
 * Draws the scene from its place into a texture. The stand-in renders nothing: a capture's settings are kept, and
 * its target keeps what it holds.
 */
UCLASS(Abstract, HideCategories = (Collision, Object, Physics, SceneComponent, Mobility))
class ENGINE_API USceneCaptureComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	USceneCaptureComponent();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SceneCapture)
	ESceneCapturePrimitiveRenderMode PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_LegacySceneCapture;

	/** Captures every frame while it ticks. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SceneCapture)
	bool bCaptureEveryFrame = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SceneCapture)
	bool bCaptureOnMovement = true;

	/** Captures of a higher priority render first when several are due in a frame. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = SceneCapture)
	int32 CaptureSortPriority = 0;

#if WITH_EDITORONLY_DATA
	/** The mesh the editor shows where the capture is. */
	UPROPERTY(Transient)
	UStaticMesh* CaptureMesh = nullptr;
#endif
};
