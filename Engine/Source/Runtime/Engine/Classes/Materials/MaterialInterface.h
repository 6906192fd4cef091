#pragma once

#include "CoreMinimal.h"
#include "Engine/BlendableInterface.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;
class UTexture;

/** Which parameter of a material's layer stack is meant; the plugin's materials have no layers, so only names count. */
UENUM()
enum EMaterialParameterAssociation
{
	LayerParameter,
	BlendParameter,
	GlobalParameter,
};

/** A material parameter by name (and, for layered materials, layer). */
USTRUCT(BlueprintType)
struct ENGINE_API FMaterialParameterInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	FName Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	TEnumAsByte<EMaterialParameterAssociation> Association = GlobalParameter;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ParameterInfo)
	int32 Index = INDEX_NONE;

	FMaterialParameterInfo() = default;
	FMaterialParameterInfo(FName InName, EMaterialParameterAssociation InAssociation = GlobalParameter, int32 InIndex = INDEX_NONE)
		: Name(InName)
		, Association(InAssociation)
		, Index(InIndex)
	{
	}
	bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name && Association == Other.Association && Index == Other.Index; }
};

/** The form parameter lookups take. */
struct FHashedMaterialParameterInfo : public FMaterialParameterInfo
{
	FHashedMaterialParameterInfo(FName InName)
		: FMaterialParameterInfo(InName)
	{
	}
	FHashedMaterialParameterInfo(const FMaterialParameterInfo& Info)
		: FMaterialParameterInfo(Info)
	{
	}
};

/**
 * Anything that can be applied as a material: a material or an instance of one. Parameter lookups answer the
 * value an instance sets, else the value of its parent, down to the material's default.
 */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInterface : public UObject, public IBlendableInterface
{
	GENERATED_BODY()

public:
	/** The base material (for an instance, the material at the root of its parents). */
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	virtual UMaterial* GetMaterial() { return nullptr; }

	virtual bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue, bool bOveriddenOnly = false) const { return false; }
	virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue, bool bOveriddenOnly = false) const { return false; }
	virtual bool GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue, bool bOveriddenOnly = false) const { return false; }
};
