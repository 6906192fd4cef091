#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

class UTexture;

USTRUCT(BlueprintType)
struct ENGINE_API FScalarParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ScalarParameterValue)
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ScalarParameterValue)
	float ParameterValue = 0.f;
};

USTRUCT(BlueprintType)
struct ENGINE_API FVectorParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = VectorParameterValue)
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = VectorParameterValue)
	FLinearColor ParameterValue = FLinearColor(0.f, 0.f, 0.f, 0.f);
};

USTRUCT(BlueprintType)
struct ENGINE_API FTextureParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureParameterValue)
	FMaterialParameterInfo ParameterInfo;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TextureParameterValue)
	UTexture* ParameterValue = nullptr;
};

/** A material with some of its parameters set: its own values first, then its parent's. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = MaterialInstance)
	UMaterialInterface* Parent = nullptr;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FScalarParameterValue> ScalarParameterValues;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FVectorParameterValue> VectorParameterValues;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FTextureParameterValue> TextureParameterValues;

	UMaterial* GetMaterial() override;
	bool GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue, bool bOveriddenOnly = false) const override;
	bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue, bool bOveriddenOnly = false) const override;
	bool GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue, bool bOveriddenOnly = false) const override;
};
