#include "Materials/Material.h"
#include "MaterialParameters.h"

bool UMaterial::GetScalarParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, float& OutValue, bool bOveriddenOnly) const
{
	const FScalarParameterValue* Value = bOveriddenOnly ? nullptr : StandInMaterialParameters::Find(StandInScalarParameters, ParameterInfo);
	if (Value)
	{
		OutValue = Value->ParameterValue;
	}
	return Value != nullptr;
}

bool UMaterial::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue, bool bOveriddenOnly) const
{
	const FVectorParameterValue* Value = bOveriddenOnly ? nullptr : StandInMaterialParameters::Find(StandInVectorParameters, ParameterInfo);
	if (Value)
	{
		OutValue = Value->ParameterValue;
	}
	return Value != nullptr;
}

bool UMaterial::GetTextureParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, UTexture*& OutValue, bool bOveriddenOnly) const
{
	const FTextureParameterValue* Value = bOveriddenOnly ? nullptr : StandInMaterialParameters::Find(StandInTextureParameters, ParameterInfo);
	if (Value)
	{
		OutValue = Value->ParameterValue;
	}
	return Value != nullptr;
}
