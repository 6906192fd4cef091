#include "Materials/MaterialInstance.h"
#include "Materials/Material.h"
#include "MaterialParameters.h"

UMaterial* UMaterialInstance::GetMaterial()
{
	// A chain of parents that loops has no base material.
	TSet<UMaterialInterface*> Visited;
	for (UMaterialInterface* Current = Parent; Current && !Visited.Contains(Current); )
	{
		Visited.Add(Current);
		if (UMaterialInstance* Instance = Cast<UMaterialInstance>(Current))
		{
			Current = Instance->Parent;
		}
		else
		{
			return Current->GetMaterial();
		}
	}
	return nullptr;
}

bool UMaterialInstance::GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue, bool bOveriddenOnly) const
{
	if (const FScalarParameterValue* Value = StandInMaterialParameters::Find(ScalarParameterValues, ParameterInfo))
	{
		OutValue = Value->ParameterValue;
		return true;
	}
	return Parent && Parent != this && Parent->GetScalarParameterValue(ParameterInfo, OutValue, bOveriddenOnly);
}

bool UMaterialInstance::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue, bool bOveriddenOnly) const
{
	if (const FVectorParameterValue* Value = StandInMaterialParameters::Find(VectorParameterValues, ParameterInfo))
	{
		OutValue = Value->ParameterValue;
		return true;
	}
	return Parent && Parent != this && Parent->GetVectorParameterValue(ParameterInfo, OutValue, bOveriddenOnly);
}

bool UMaterialInstance::GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue, bool bOveriddenOnly) const
{
	if (const FTextureParameterValue* Value = StandInMaterialParameters::Find(TextureParameterValues, ParameterInfo))
	{
		OutValue = Value->ParameterValue;
		return true;
	}
	return Parent && Parent != this && Parent->GetTextureParameterValue(ParameterInfo, OutValue, bOveriddenOnly);
}
