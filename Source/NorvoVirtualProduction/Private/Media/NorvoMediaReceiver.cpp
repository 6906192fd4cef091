#include "Media/NorvoMediaReceiver.h"

#include "Components/StaticMeshComponent.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/UnrealType.h"

namespace
{
	/** Cameras composite with the receivers by this stencil value. */
	constexpr int32 MediaReceiverStencilValue = 254;
}

ANorvoMediaReceiver::ANorvoMediaReceiver()
{
	Tags.Add(TEXT("NorvoMediaReceiver"));
	Tags.Add(TEXT("QLR-Remove"));
	PrimaryActorTick.bCanEverTick = true;

	MediaMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("MediaMesh"));
	MediaMesh->SetRelativeTransform(FTransform::Identity);
	MediaMesh->SetRenderCustomDepth(true);
	MediaMesh->SetCustomDepthStencilValue(MediaReceiverStencilValue);
	MediaMesh->SetLightingChannels(false, false, false);
	RootComponent = MediaMesh;
}

void ANorvoMediaReceiver::PostActorCreated()
{
	Super::PostActorCreated();
	ApplyMediaMaterial(TEXT("/NorvoTessaly/Compositing/Media_Mat"));
}

bool ANorvoMediaReceiver::ApplyMediaMaterial(const TCHAR* MaterialPath)
{
	UMaterial* Material = LoadObject<UMaterial>(nullptr, MaterialPath);
	if (!Material)
	{
		return false;
	}
	MediaMaterialInstance = UMaterialInstanceDynamic::Create(Material, this);
	if (MediaMesh)
	{
		MediaMesh->SetMaterial(0, MediaMaterialInstance);
	}
	MediaMeshChangedEvent.Broadcast();
	return true;
}

#if WITH_EDITOR
void ANorvoMediaReceiver::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	if (PropertyChangedEvent.GetPropertyName() == GET_MEMBER_NAME_CHECKED(ANorvoMediaReceiver, MediaMesh))
	{
		if (MediaMesh)
		{
			MediaMesh->SetMaterial(0, MediaMaterialInstance);
		}
		MediaMeshChangedEvent.Broadcast();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
#endif
