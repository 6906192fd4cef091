#pragma once

#include "CoreMinimal.h"
#include "Engine/BlendableInterface.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

/** What a material is applied to. */
UENUM()
enum EMaterialDomain
{
	MD_Surface,
	MD_DeferredDecal,
	MD_LightFunction,
	MD_Volume,
	MD_PostProcess,
	MD_UI,
	MD_MAX,
};

/**
 * A material asset. The engine compiles a node graph whose parameter nodes name the parameters instances may set;
 * the stand-in renders nothing and keeps, instead of the graph, the parameters with their defaults.
 */
UCLASS(BlueprintType)
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Material)
	TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;

	/** For post-process materials: where in the chain they run. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = PostProcessMaterial)
	TEnumAsByte<EBlendableLocation> BlendableLocation = BL_AfterTonemapping;

	/** Both faces of a polygon are drawn. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Material)
	bool TwoSided = false;

	/** The graph's scalar parameters and their defaults. */
	UPROPERTY()
	TArray<FScalarParameterValue> StandInScalarParameters;

	UPROPERTY()
	TArray<FVectorParameterValue> StandInVectorParameters;

	UPROPERTY()
	TArray<FTextureParameterValue> StandInTextureParameters;

	UMaterial* GetMaterial() override { return this; }
	bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue, bool bOveriddenOnly = false) const override;
	bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue, bool bOveriddenOnly = false) const override;
	bool GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue, bool bOveriddenOnly = false) const override;
};
