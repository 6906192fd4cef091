#include "Mattes/NorvoGarbageMatte.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The keyers find garbage mattes by this stencil value. */
	constexpr int32 GarbageMatteStencilValue = 253;
}

ANorvoGarbageMatte::ANorvoGarbageMatte()
{
	PrimaryActorTick.bCanEverTick = true;
	Tags.Add(TEXT("Garbage"));

	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	GarbagePlane = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("GarbagePlane"));
	GarbagePlane->SetupAttachment(RootComponent);

	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> PlaneMesh(TEXT("/Engine/BasicShapes/Plane"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> MatteMaterial(TEXT("/NorvoTessaly/Chromakey/GarbageMatte_Mat"));
	GarbageMatteMaterial = MatteMaterial.Get();
	GarbagePlane->SetStaticMesh(PlaneMesh.Get());
	GarbagePlane->SetCastShadow(false);
	GarbagePlane->SetMaterial(0, GarbageMatteMaterial);
	GarbagePlane->SetRenderCustomDepth(true);
	GarbagePlane->SetCustomDepthStencilValue(GarbageMatteStencilValue);
}

void ANorvoGarbageMatte::UpdateGarbageMatteFeather()
{
	if (!GarbageMatteMaterialInstanceDynamic)
	{
		if (!GarbageMatteMaterial)
		{
			return;
		}
		GarbageMatteMaterialInstanceDynamic = UMaterialInstanceDynamic::Create(GarbageMatteMaterial, this);
		if (GarbagePlane && GarbageMatteMaterialInstanceDynamic)
		{
			GarbagePlane->SetMaterial(0, GarbageMatteMaterialInstanceDynamic);
		}
	}
	if (GarbageMatteMaterialInstanceDynamic)
	{
		GarbageMatteMaterialInstanceDynamic->SetScalarParameterValue(TEXT("Feather"), Feather);
	}
}

void ANorvoGarbageMatte::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateGarbageMatteFeather();
}

#if WITH_EDITOR
void ANorvoGarbageMatte::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	if (PropertyChangedEvent.GetPropertyName() == GET_MEMBER_NAME_CHECKED(ANorvoGarbageMatte, Feather))
	{
		UpdateGarbageMatteFeather();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
#endif

void ANorvoGarbageMatte::BeginPlay()
{
	Super::BeginPlay();
	// A matte copied into a play world builds its own instance rather than share the editor's.
	GarbageMatteMaterialInstanceDynamic = nullptr;
}

void ANorvoGarbageMatte::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	GarbageMatteMaterialInstanceDynamic = nullptr;
}
