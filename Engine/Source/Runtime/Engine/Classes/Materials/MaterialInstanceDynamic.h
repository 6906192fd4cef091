#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

/**
 * A material instance made at run time whose parameters code sets. The stand-in counts the writes per parameter, so
 * a test sees how often code writes a value and not only the value it ends with.
 */
UCLASS(BlueprintType)
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	/** A new instance of ParentMaterial inside InOuter (the transient package when null). */
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	UFUNCTION(BlueprintCallable, meta = (Keywords = "SetFloatParameterValue"), Category = "Rendering|Material")
	void SetScalarParameterValue(FName ParameterName, float Value);

	UFUNCTION(BlueprintCallable, meta = (Keywords = "SetColorParameterValue"), Category = "Rendering|Material")
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void SetTextureParameterValue(FName ParameterName, UTexture* Value);

	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetScalarParameterValue", ScriptName = "GetScalarParameterValue", Keywords = "GetFloatParameterValue"), Category = "Rendering|Material")
	float K2_GetScalarParameterValue(FName ParameterName);

	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetVectorParameterValue", ScriptName = "GetVectorParameterValue", Keywords = "GetColorParameterValue"), Category = "Rendering|Material")
	FLinearColor K2_GetVectorParameterValue(FName ParameterName);

	UFUNCTION(BlueprintCallable, meta = (DisplayName = "GetTextureParameterValue", ScriptName = "GetTextureParameterValue"), Category = "Rendering|Material")
	UTexture* K2_GetTextureParameterValue(FName ParameterName);

	/** Drops every value this instance set: the parent's values show again. */
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void ClearParameterValues();

	/** Writes of the parameter through the setters above since the count was last reset. */
	STANDIN_TEST_HOOK int32 GetParameterWriteCount(FName ParameterName) const;
	/** Writes of any parameter since the count was last reset. */
	STANDIN_TEST_HOOK int32 GetTotalParameterWriteCount() const { return StandInTotalWrites; }
	STANDIN_TEST_HOOK void ResetParameterWriteCounts();

private:
	void CountWrite(FName ParameterName);

	TMap<FName, int32> StandInWriteCounts;
	int32 StandInTotalWrites = 0;
};
