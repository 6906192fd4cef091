#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Mattes/NorvoGarbageMatte.h"
#include "Media/NorvoMediaPlane.h"
#include "Media/NorvoMediaReceiver.h"
#include "MediaTexture.h"
#include "NorvoSceneTest.h"
#include <gtest/gtest.h>

namespace
{
	/** Every parameter an instance holds that its base material does not have: a name the content does not know. */
	TArray<FString> UnknownParameters(UMaterialInstanceDynamic* Instance)
	{
		TArray<FString> Unknown;
		UMaterial* Material = Instance->GetMaterial();
		if (!Material)
		{
			Unknown.Add(TEXT("(no base material)"));
			return Unknown;
		}
		float Scalar = 0.f;
		FLinearColor Color;
		UTexture* Texture = nullptr;
		for (const FScalarParameterValue& Value : Instance->ScalarParameterValues)
		{
			if (!Material->GetScalarParameterValue(Value.ParameterInfo, Scalar))
			{
				Unknown.Add(Material->GetName() + TEXT(": ") + Value.ParameterInfo.Name.ToString());
			}
		}
		for (const FVectorParameterValue& Value : Instance->VectorParameterValues)
		{
			if (!Material->GetVectorParameterValue(Value.ParameterInfo, Color))
			{
				Unknown.Add(Material->GetName() + TEXT(": ") + Value.ParameterInfo.Name.ToString());
			}
		}
		for (const FTextureParameterValue& Value : Instance->TextureParameterValues)
		{
			if (!Material->GetTextureParameterValue(Value.ParameterInfo, Texture))
			{
				Unknown.Add(Material->GetName() + TEXT(": ") + Value.ParameterInfo.Name.ToString());
			}
		}
		return Unknown;
	}
}

TEST_F(FNorvoSceneWithVideoTest, EveryParameterTheCompositingWritesIsOneOfItsMaterials)
{
	Editor()->Fill = MakeVideoTexture(TEXT("Fill"));
	Editor()->Key = MakeVideoTexture(TEXT("Key"));
	Spawn<ANorvoMediaReceiver>();
	Spawn<ANorvoMediaPlane>();
	TArray<ANorvoCameraBase*> Cameras = {Spawn<ANorvoCameraVFX>(), Spawn<ANorvoCameraAR>(), Spawn<ANorvoCameraPostKeyer>(), Spawn<ANorvoCameraProgram>()};
	ANorvoCameraPreKeyerKey* PreKeyer = Spawn<ANorvoCameraPreKeyerKey>();
	ANorvoGarbageMatte* Matte = Spawn<ANorvoGarbageMatte>();
	Step();
	for (ANorvoCameraBase* Camera : Cameras)
	{
		Camera->bDebugAlpha = Camera->bLinearTosRGB = true;
		Camera->bCGEnabled = Camera->bVideoEnabled = false;
	}
	Step();
	PreKeyer->Tick(0.f);

	TArray<UMaterialInstanceDynamic*> Instances = {PreKeyer->GetBeforeTranslucencyMaterial(), PreKeyer->GetAfterTonemapperMaterial(), Matte->GetFeatherMaterial()};
	for (ANorvoCameraBase* Camera : Cameras)
	{
		Instances.Append(Camera->GetPPMaterialsCache());
	}
	for (UMaterialInstanceDynamic* Instance : Instances)
	{
		ASSERT_NE(Instance, nullptr);
		EXPECT_GT(Instance->ScalarParameterValues.Num(), 0) << TCHAR_TO_UTF8(*Instance->GetPathName());
		const TArray<FString> Unknown = UnknownParameters(Instance);
		EXPECT_TRUE(Unknown.IsEmpty()) << TCHAR_TO_UTF8(*FString::Join(Unknown, TEXT(", ")));
	}
}
