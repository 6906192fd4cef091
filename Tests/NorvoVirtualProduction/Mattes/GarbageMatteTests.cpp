#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineUtils.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Mattes/NorvoARReflectionPlane.h"
#include "Mattes/NorvoGarbageMatte.h"
#include "Mattes/NorvoGarbageMatteSS.h"
#include "Mattes/NorvoSphere.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoSceneTest.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

using namespace NorvoSceneTest;

TEST_F(FNorvoSceneTest, AGarbageMatteShowsItsFeatherInTheEditorAndFollowsItsEdits)
{
	struct FCase
	{
		UClass* Class;
		const TCHAR* Material;
		bool bTwoSided;
	};
	const FCase Cases[] = {
		{ANorvoGarbageMatte::StaticClass(), TEXT("GarbageMatte_Mat"), true},
		{ANorvoGarbageMatteSS::StaticClass(), TEXT("GarbageMatteSingleSided_Mat"), false},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Name = TCHAR_TO_UTF8(*Case.Class->GetName());
		ANorvoGarbageMatte* Matte = Cast<ANorvoGarbageMatte>(World()->SpawnActor(Case.Class));
		ASSERT_NE(Matte, nullptr) << Name;
		EXPECT_TRUE(Matte->ActorHasTag(TEXT("Garbage"))) << Name;
		UStaticMeshComponent* Plane = Matte->GetGarbagePlane();
		EXPECT_EQ(Plane->GetStaticMesh()->GetName(), TEXT("Plane")) << Name;
		EXPECT_TRUE(Plane->bRenderCustomDepth) << Name;
		EXPECT_EQ(Plane->CustomDepthStencilValue, 253) << Name;
		EXPECT_FALSE(Plane->CastShadow) << Name;
		EXPECT_EQ(Plane->GetMaterial(0)->GetName(), Case.Material) << Name;

		Step();
		UMaterialInstanceDynamic* Feather = Matte->GetFeatherMaterial();
		ASSERT_NE(Feather, nullptr) << Name << ": it ticks in editor viewports";
		EXPECT_EQ(Plane->GetMaterial(0), Feather) << Name;
		EXPECT_EQ(Feather->GetMaterial()->TwoSided, Case.bTwoSided) << Name;
		EXPECT_FLOAT_EQ(Scalar(Feather, TEXT("Feather")), 0.25f) << Name;

		Matte->Feather = 0.6f;
		FPropertyChangedEvent Event(ANorvoGarbageMatte::StaticClass()->FindPropertyByName(TEXT("Feather")));
		Matte->PostEditChangeProperty(Event);
		EXPECT_FLOAT_EQ(Scalar(Feather, TEXT("Feather")), 0.6f) << Name << ": without a tick";
	}
}

TEST_F(FNorvoSceneTest, AGarbageMatteCopiedIntoPlayBuildsItsOwnFeatherMaterial)
{
	ANorvoGarbageMatte* EditorMatte = Spawn<ANorvoGarbageMatte>();
	Step();
	UMaterialInstanceDynamic* EditorFeather = EditorMatte->GetFeatherMaterial();
	ASSERT_NE(EditorFeather, nullptr);

	ASSERT_TRUE(Engine.StartPlayInEditor());
	TActorIterator<ANorvoGarbageMatte> It(Engine.GetPlayWorld());
	ASSERT_TRUE((bool)It);
	ANorvoGarbageMatte* PlayMatte = *It;
	ASSERT_NE(PlayMatte, EditorMatte);
	Step();
	UMaterialInstanceDynamic* PlayFeather = PlayMatte->GetFeatherMaterial();
	ASSERT_NE(PlayFeather, nullptr);
	EXPECT_NE(PlayFeather, EditorFeather);
	EXPECT_EQ(PlayFeather->GetOuter(), PlayMatte);
	EXPECT_EQ(PlayMatte->GetGarbagePlane()->GetMaterial(0), PlayFeather);
	ASSERT_TRUE(Engine.StopPlayInEditor());
}

TEST_F(FNorvoSceneTest, TheReflectionPlaneAndTheSphereAreScaledBasicShapes)
{
	ANorvoARReflectionPlane* Reflection = Spawn<ANorvoARReflectionPlane>(FVector(0.f, 0.f, 2.f));
	EXPECT_TRUE(Reflection->ActorHasTag(TEXT("NorvoARReflectionPlane")));
	EXPECT_EQ(Reflection->GetRootComponent(), Reflection->PlaneMesh);
	EXPECT_EQ(Reflection->PlaneMesh->GetName(), TEXT("MediaMesh"));
	EXPECT_EQ(Reflection->GetActorScale3D(), FVector(3.f, 3.f, 3.f)) << "three times the engine's plane, wherever it is placed";
	EXPECT_EQ(Reflection->PlaneMesh->CustomDepthStencilValue, 253);
	EXPECT_TRUE(Reflection->PlaneMesh->bRenderCustomDepth);
	ASSERT_NE(Reflection->ARReflectionMaterialInstance, nullptr);
	EXPECT_EQ(Reflection->PlaneMesh->GetMaterial(0), Reflection->ARReflectionMaterialInstance);
	EXPECT_EQ(Reflection->ARReflectionMaterialInstance->GetPathName(), TEXT("/NorvoTessaly/Compositing/ARReflection_MI.ARReflection_MI"));

	ANorvoSphere* Sphere = Spawn<ANorvoSphere>(FVector(50.f, 0.f, 0.f));
	EXPECT_EQ(Sphere->GetRootComponent(), Sphere->Sphere);
	EXPECT_EQ(Sphere->GetActorScale3D(), FVector(0.25f, 0.25f, 0.25f));
	EXPECT_EQ(Sphere->Sphere->GetStaticMesh()->GetName(), TEXT("Sphere"));
	EXPECT_EQ(Sphere->Sphere->GetMaterial(0)->GetName(), TEXT("BasicShapeMaterial"));
	EXPECT_NE(Sphere->GetNorvoLiveLink(), nullptr);
}
