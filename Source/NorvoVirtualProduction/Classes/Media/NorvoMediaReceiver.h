#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoMediaReceiver.generated.h"

class UMaterialInstanceDynamic;
class UStaticMeshComponent;

/**
 * A mesh in the scene that shows the live camera video. It renders into custom depth with its own stencil value,
 * and every camera of the level feeds its media material the same compositing parameters and video as its own
 * post-process materials. It announces when its mesh changed, so the cameras take up its material again.
 */
UCLASS(Config = Engine, BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoMediaReceiver : public AActor
{
	GENERATED_BODY()

public:
	DECLARE_EVENT(ANorvoMediaReceiver, FChangedEvent);

	ANorvoMediaReceiver();

	/** The mesh that shows the video; the root component. */
	UPROPERTY(EditAnywhere, Instanced, BlueprintReadWrite, Category = "Norvo")
	UStaticMeshComponent* MediaMesh = nullptr;

	/** The media material on the mesh's first slot. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UMaterialInstanceDynamic* MediaMaterialInstance = nullptr;

	/** For Blueprints. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	bool bRequiresMediaUpdate = false;

	/** The media mesh or its material changed. */
	FChangedEvent& OnMediaMeshChanged() { return MediaMeshChangedEvent; }

	void PostActorCreated() override;
#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	bool ShouldTickIfViewportsOnly() const override { return true; }

protected:
	/** Makes an instance of the material at MaterialPath the mesh's media material; false when it does not load. */
	bool ApplyMediaMaterial(const TCHAR* MaterialPath);

private:
	FChangedEvent MediaMeshChangedEvent;
};
