#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

/**
 * A scene component that is drawn: its materials, shadow casting, custom depth and lighting channels. The stand-in
 * keeps these settings for code and tests to read; nothing is rendered.
 */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	/** Also drawn into the custom depth buffer (and the stencil buffer, with CustomDepthStencilValue). */
	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadOnly, Category = Rendering)
	uint8 bRenderCustomDepth : 1;

	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadOnly, Category = Rendering, meta = (UIMin = "0", UIMax = "255", editcondition = "bRenderCustomDepth"))
	int32 CustomDepthStencilValue = 0;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Lighting)
	uint8 CastShadow : 1;

	/** Casts its shadow while hidden. */
	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadOnly, Category = Lighting, meta = (EditCondition = "CastShadow"))
	uint8 bCastHiddenShadow : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Lighting)
	FLightingChannels LightingChannels;

	/** Whether decals project onto it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	uint8 bReceivesDecals : 1;

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetRenderCustomDepth(bool bValue);

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetCustomDepthStencilValue(int32 Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetCastShadow(bool NewCastShadow);

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetCastHiddenShadow(bool NewCastHiddenShadow);

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetLightingChannels(bool bChannel0, bool bChannel1, bool bChannel2);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual int32 GetNumMaterials() const { return 0; }

	/** The material drawn in a slot (an override, else the mesh's own), or null. */
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }

	/** Overrides the material of a slot. */
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
};
