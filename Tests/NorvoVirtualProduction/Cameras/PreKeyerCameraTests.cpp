#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "NorvoSceneTest.h"
#include <gtest/gtest.h>

using namespace NorvoSceneTest;

TEST_F(FNorvoSceneTest, PreKeyerCamerasRenderFillAndKeyThroughTheirTwoMaterials)
{
	ASSERT_TRUE(Engine.StartPlayInEditor());
	UWorld* PlayWorld = Engine.GetPlayWorld();
	ANorvoCameraPreKeyerFill* Fill = PlayWorld->SpawnActor<ANorvoCameraPreKeyerFill>();
	ANorvoCameraPreKeyerKey* Key = PlayWorld->SpawnActor<ANorvoCameraPreKeyerKey>();
	EXPECT_EQ(Fill->Tags, (TArray<FName>{TEXT("NorvoCamera"), TEXT("NorvoCameraPreKeyer")}));
	EXPECT_EQ(Key->Tags, (TArray<FName>{TEXT("NorvoCamera"), TEXT("NorvoCameraPreKeyer"), TEXT("NorvoCameraPreKeyerKey"), TEXT("DontRecord")}));

	for (ANorvoCameraPreKeyerFill* Camera : TArray<ANorvoCameraPreKeyerFill*>{Fill, Key})
	{
		UMaterialInstanceDynamic* BeforeTranslucency = Camera->GetBeforeTranslucencyMaterial();
		UMaterialInstanceDynamic* AfterTonemapper = Camera->GetAfterTonemapperMaterial();
		ASSERT_NE(BeforeTranslucency, nullptr);
		ASSERT_NE(AfterTonemapper, nullptr);
		EXPECT_EQ(BeforeTranslucency->Parent->GetName(), TEXT("PPBeforeTranslucency_Mat"));
		EXPECT_EQ(AfterTonemapper->Parent->GetName(), TEXT("PPAfterTonemapperPreKeyer_Mat"));
		const TArray<FWeightedBlendable>& Blendables = Camera->GetCameraComponent()->PostProcessSettings.WeightedBlendables.Array;
		ASSERT_EQ(Blendables.Num(), 2);
		EXPECT_EQ(Blendables[0].Object, BeforeTranslucency);
		EXPECT_EQ(Blendables[1].Object, AfterTonemapper);
		const float OutputKey = Camera == Key ? 1.f : 0.f;
		EXPECT_EQ(Scalar(BeforeTranslucency, TEXT("OutputKey")), OutputKey);
		EXPECT_EQ(Scalar(AfterTonemapper, TEXT("OutputKey")), OutputKey);
	}

	UMaterialInstanceDynamic* KeyMaterial = Key->GetBeforeTranslucencyMaterial();
	KeyMaterial->ResetParameterWriteCounts();
	Step();
	EXPECT_EQ(Writes(KeyMaterial, TEXT("EnableGarbageMattes")), 1);
	EXPECT_EQ(Scalar(KeyMaterial, TEXT("EnableGarbageMattes")), 1.f);
	EXPECT_EQ(Writes(KeyMaterial, TEXT("InvertOutputKey")), 1);
	EXPECT_EQ(Scalar(KeyMaterial, TEXT("InvertOutputKey")), 0.f);
	Step();
	EXPECT_EQ(KeyMaterial->GetTotalParameterWriteCount(), 2) << "written again only when they change";
	Key->bInvertKey = true;
	Step();
	EXPECT_EQ(Scalar(KeyMaterial, TEXT("InvertOutputKey")), 1.f);
	EXPECT_EQ(Writes(Fill->GetBeforeTranslucencyMaterial(), TEXT("InvertOutputKey")), 0) << "the fill camera has no key switches";
}
