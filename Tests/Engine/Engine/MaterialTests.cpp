#include "CoreMinimal.h"
#include "Engine/Scene.h"
#include "Engine/TextureRenderTarget2D.h"
#include "EngineTestProject.h"
#include "LogCapture.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "TextureResource.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class RenderingAssetTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override { return EngineTestProjectOptions(); }

		static UMaterial* MakeMaterial()
		{
			UMaterial* Material = NewObject<UMaterial>(GetTransientPackage(), TEXT("Compositing"));
			FScalarParameterValue Opacity;
			Opacity.ParameterInfo = FMaterialParameterInfo(TEXT("Opacity"));
			Opacity.ParameterValue = 0.5f;
			Material->StandInScalarParameters.Add(Opacity);
			return Material;
		}
	};
}

TEST_F(RenderingAssetTest, ADynamicInstanceShowsItsOwnValuesOverItsParentsAndCountsTheWrites)
{
	UMaterial* Material = MakeMaterial();
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Material, nullptr);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetOuter(), GetTransientPackage());
	EXPECT_EQ(Instance->GetMaterial(), Material);
	EXPECT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Opacity")), 0.5f) << "the parent's default";

	Instance->SetScalarParameterValue(TEXT("Opacity"), 0.25f);
	Instance->SetScalarParameterValue(TEXT("Opacity"), 0.75f);
	Instance->SetVectorParameterValue(TEXT("Tint"), FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Opacity")), 0.75f);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(TEXT("Tint")), FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Instance->ScalarParameterValues.Num(), 1) << "one entry per parameter, however often it is written";
	EXPECT_EQ(Instance->GetParameterWriteCount(TEXT("Opacity")), 2);
	EXPECT_EQ(Instance->GetTotalParameterWriteCount(), 3);
	float Value = 0.f;
	EXPECT_FALSE(Material->GetScalarParameterValue(FMaterialParameterInfo(TEXT("Tint")), Value)) << "the material has no such scalar";

	Instance->ClearParameterValues();
	EXPECT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Opacity")), 0.5f);
	Instance->ResetParameterWriteCounts();
	EXPECT_EQ(Instance->GetTotalParameterWriteCount(), 0);

	FPostProcessSettings Settings;
	Settings.AddBlendable(Instance, 1.f);
	Settings.AddBlendable(static_cast<UMaterialInstanceDynamic*>(nullptr), 1.f);
	ASSERT_EQ(Settings.WeightedBlendables.Array.Num(), 1) << "a null blendable is not added";
	Settings.AddBlendable(Instance, 0.25f);
	ASSERT_EQ(Settings.WeightedBlendables.Array.Num(), 1) << "a blendable is held once";
	EXPECT_EQ(Settings.WeightedBlendables.Array[0].Weight, 0.25f) << "adding it again sets its weight";
	Settings.RemoveBlendable(Instance);
	EXPECT_EQ(Settings.WeightedBlendables.Array.Num(), 0);
}

TEST_F(RenderingAssetTest, ARenderTargetHoldsItsClearColourAndWhatIsDrawnIntoIt)
{
	FLogCapture Log;
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), nullptr) << "no size, no pixels";
	Target->ClearColor = FLinearColor(0.f, 0.f, 1.f, 1.f);
	Target->InitAutoFormat(4, 2);
	FTextureRenderTarget2DResource* Resource = static_cast<FTextureRenderTarget2DResource*>(Target->GameThread_GetRenderTargetResource());
	ASSERT_NE(Resource, nullptr);
	EXPECT_EQ(Resource->GetSizeXY(), FIntPoint(4, 2));
	TArray<FLinearColor> Pixels;
	ASSERT_TRUE(Resource->ReadLinearColorPixels(Pixels));
	ASSERT_EQ(Pixels.Num(), 8);
	EXPECT_EQ(Pixels[7], FLinearColor(0.f, 0.f, 1.f, 1.f));

	EXPECT_TRUE(Resource->WritePixel(3, 1, FLinearColor(1.f, 1.f, 1.f, 1.f)));
	EXPECT_FALSE(Resource->WritePixel(4, 0, FLinearColor(1.f, 1.f, 1.f, 1.f)));
	TArray<FColor> Corner;
	ASSERT_TRUE(Resource->ReadPixels(Corner, FReadSurfaceDataFlags(), FIntRect(2, 1, 4, 2)));
	EXPECT_EQ(Corner, (TArray<FColor>{FColor(0, 0, 255, 255), FColor(255, 255, 255, 255)}));

	Target->UpdateResourceImmediate(true);
	ASSERT_TRUE(Resource->ReadLinearColorPixels(Pixels));
	EXPECT_EQ(Pixels[7], FLinearColor(0.f, 0.f, 1.f, 1.f)) << "cleared again";

	Target->SizeX = -5;
	Target->UpdateResource();
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("has no usable size (-5 x 2)"), TEXT("LogEngine"), ELogVerbosity::Warning));
}
