#pragma once

#include "CoreMinimal.h"
#include "Components/SceneCaptureComponent2D.h"
#include "NorvoSceneCaptureComponent2D.generated.h"

/** A scene capture shown in the editor with the plugin's camera mesh. */
UCLASS(EditInlineNew, DefaultToInstanced, HideCategories = (Collision, Object, Physics, SceneComponent, Mobility, Trigger, PhysicsVolume), meta = (BlueprintSpawnableComponent))
class NORVOVIRTUALPRODUCTION_API UNorvoSceneCaptureComponent2D : public USceneCaptureComponent2D
{
	GENERATED_BODY()

public:
	UNorvoSceneCaptureComponent2D();
};
