#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Media/NorvoMediaBox.h"
#include "Media/NorvoMediaPlane.h"
#include "Media/NorvoMediaReceiver.h"
#include "NorvoSceneTest.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

using namespace NorvoSceneTest;

namespace
{
	struct FReceiverCase
	{
		UClass* Class;
		TArray<FName> Tags;
		const TCHAR* MeshName;
		const TCHAR* MaterialName;
		FTransform MeshTransform;
		bool LightingChannels[3];
		bool bHiddenInGame;
	};
}

TEST_F(FNorvoSceneTest, ReceiversShowTheVideoOnTheirMeshThroughTheirOwnMaterialAndStencil)
{
	const FReceiverCase Cases[] = {
		{ANorvoMediaReceiver::StaticClass(), {TEXT("NorvoMediaReceiver"), TEXT("QLR-Remove")}, nullptr, TEXT("Media_Mat"), FTransform::Identity, {false, false, false}, false},
		{ANorvoMediaPlane::StaticClass(), {TEXT("NorvoMediaReceiver"), TEXT("QLR-Remove"), TEXT("NorvoMediaPlane")}, TEXT("Plane"), TEXT("MediaPlane_Mat"),
			FTransform(FRotator(0.f, 90.f, 90.f), FVector(0.f, 0.f, 0.f), FVector(1.6f, 0.9f, 1.f)), {true, false, false}, true},
		{ANorvoMediaBox::StaticClass(), {TEXT("NorvoMediaReceiver"), TEXT("QLR-Remove"), TEXT("NorvoMediaBox")}, TEXT("Cube"), TEXT("Media_Mat"),
			FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(10.f, 10.f, 10.f)), {false, false, false}, false},
	};
	for (const FReceiverCase& Case : Cases)
	{
		const std::string Name = TCHAR_TO_UTF8(*Case.Class->GetName());
		ANorvoMediaReceiver* Receiver = Cast<ANorvoMediaReceiver>(World()->SpawnActor(Case.Class));
		ASSERT_NE(Receiver, nullptr) << Name;
		EXPECT_EQ(Receiver->Tags, Case.Tags) << Name;
		UStaticMeshComponent* Mesh = Receiver->MediaMesh;
		ASSERT_EQ(Receiver->GetRootComponent(), Mesh) << Name;
		EXPECT_EQ(Mesh->GetStaticMesh() ? Mesh->GetStaticMesh()->GetName() : FString(), Case.MeshName ? FString(Case.MeshName) : FString()) << Name;
		EXPECT_TRUE(Mesh->GetRelativeTransform().Equals(Case.MeshTransform, 1e-4f)) << Name;
		EXPECT_TRUE(Mesh->bRenderCustomDepth) << Name;
		EXPECT_EQ(Mesh->CustomDepthStencilValue, 254) << Name;
		EXPECT_EQ((bool)Mesh->LightingChannels.bChannel0, Case.LightingChannels[0]) << Name;
		EXPECT_EQ((bool)Mesh->LightingChannels.bChannel1, Case.LightingChannels[1]) << Name;
		EXPECT_EQ((bool)Mesh->LightingChannels.bChannel2, Case.LightingChannels[2]) << Name;
		EXPECT_EQ(Mesh->bHiddenInGame, Case.bHiddenInGame) << Name;
		EXPECT_EQ((bool)Mesh->bCastHiddenShadow, Case.bHiddenInGame) << Name << ": a hidden plane still casts the subject's shadow";
		ASSERT_NE(Receiver->MediaMaterialInstance, nullptr) << Name;
		EXPECT_EQ(Receiver->MediaMaterialInstance->Parent->GetName(), Case.MaterialName) << Name;
		EXPECT_EQ(Receiver->MediaMaterialInstance->GetOuter(), Receiver) << Name;
		EXPECT_EQ(Mesh->GetMaterial(0), Receiver->MediaMaterialInstance) << Name;
		EXPECT_TRUE(Receiver->ShouldTickIfViewportsOnly()) << Name;
	}
}

TEST_F(FNorvoSceneTest, CamerasTakeUpAReceiverWhenItIsPlacedAndWhenItsMeshIsReplaced)
{
	ANorvoCameraAR* Camera = Spawn<ANorvoCameraAR>();
	ANorvoCameraAR* OtherCamera = Spawn<ANorvoCameraAR>();
	ASSERT_EQ(Camera->GetPPMaterialsCache().Num(), 4);
	ANorvoMediaPlane* Plane = Spawn<ANorvoMediaPlane>();
	for (ANorvoCameraAR* Each : {Camera, OtherCamera})
	{
		EXPECT_EQ(Each->GetMediaReceivers(), (TArray<ANorvoMediaReceiver*>{Plane}));
		EXPECT_EQ(Each->GetPPMaterialsCache().Last(), Plane->MediaMaterialInstance);
	}
	Step();
	UMaterialInstanceDynamic* Material = Plane->MediaMaterialInstance;
	Material->ResetParameterWriteCounts();
	Step();
	EXPECT_EQ(Writes(Material, TEXT("HasFill")), 0);

	// Another mesh chosen in the details panel keeps the video material, and the cameras bind their video again.
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube"));
	ASSERT_NE(Cube, nullptr);
	Plane->MediaMesh->SetStaticMesh(Cube);
	Plane->MediaMesh->SetMaterial(0, nullptr);
	FPropertyChangedEvent Event(ANorvoMediaReceiver::StaticClass()->FindPropertyByName(TEXT("MediaMesh")));
	Plane->PostEditChangeProperty(Event);
	EXPECT_EQ(Plane->MediaMesh->GetMaterial(0), Material);
	Step();
	EXPECT_EQ(Writes(Material, TEXT("HasFill")), 2) << "once by each camera";
	EXPECT_EQ(Writes(Material, TEXT("EnableVideo")), 2);
}

TEST_F(FNorvoSceneTest, ADeletedReceiverLeavesTheCamerasAtOnceAndIsNeverTouchedOnceCollected)
{
	ANorvoCameraAR* Camera = Spawn<ANorvoCameraAR>();
	ANorvoMediaReceiver* Kept = Spawn<ANorvoMediaReceiver>();
	ANorvoMediaReceiver* Deleted = Spawn<ANorvoMediaReceiver>();
	ASSERT_EQ(Camera->GetPPMaterialsCache().Num(), 6);

	ASSERT_TRUE(Deleted->Destroy());
	EXPECT_EQ(Camera->GetMediaReceivers(), (TArray<ANorvoMediaReceiver*>{Kept}));
	EXPECT_EQ(Camera->GetPPMaterialsCache().Num(), 5);
	EXPECT_EQ(Camera->GetPPMaterialsCache().Last(), Kept->MediaMaterialInstance);

	// The deleted receiver is collected before the camera goes: the camera must not reach for it.
	const TWeakObjectPtr<ANorvoMediaReceiver> Gone(Deleted);
	CollectGarbage();
	ASSERT_FALSE(Gone.IsValid(true));
	ASSERT_TRUE(Kept->Destroy());
	CollectGarbage();
	EXPECT_TRUE(Camera->GetMediaReceivers().IsEmpty());
	EXPECT_TRUE(Camera->Destroy());
	Step();
}
