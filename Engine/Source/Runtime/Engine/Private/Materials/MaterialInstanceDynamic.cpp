#include "Materials/MaterialInstanceDynamic.h"
#include "Engine/Texture.h"
#include "MaterialParameters.h"
#include "UObject/Package.h"

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	return Create(ParentMaterial, InOuter, NAME_None);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	UObject* Outer = InOuter ? InOuter : GetTransientPackage();
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(Outer, Name);
	if (Instance)
	{
		Instance->Parent = ParentMaterial;
	}
	return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	StandInMaterialParameters::FindOrAdd(ScalarParameterValues, ParameterName).ParameterValue = Value;
	CountWrite(ParameterName);
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	StandInMaterialParameters::FindOrAdd(VectorParameterValues, ParameterName).ParameterValue = Value;
	CountWrite(ParameterName);
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
	StandInMaterialParameters::FindOrAdd(TextureParameterValues, ParameterName).ParameterValue = Value;
	CountWrite(ParameterName);
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName)
{
	float Value = 0.f;
	GetScalarParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName)
{
	FLinearColor Value(0.f, 0.f, 0.f, 0.f);
	GetVectorParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName)
{
	UTexture* Value = nullptr;
	GetTextureParameterValue(FMaterialParameterInfo(ParameterName), Value);
	return Value;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
	ScalarParameterValues.Empty();
	VectorParameterValues.Empty();
	TextureParameterValues.Empty();
}

int32 UMaterialInstanceDynamic::GetParameterWriteCount(FName ParameterName) const
{
	const int32* Count = StandInWriteCounts.Find(ParameterName);
	return Count ? *Count : 0;
}

void UMaterialInstanceDynamic::ResetParameterWriteCounts()
{
	StandInWriteCounts.Reset();
	StandInTotalWrites = 0;
}

void UMaterialInstanceDynamic::CountWrite(FName ParameterName)
{
	++StandInWriteCounts.FindOrAdd(ParameterName);
	++StandInTotalWrites;
}
