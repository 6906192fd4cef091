#include "Cameras/NorvoCameraRecord.h"

#include "Camera/CameraComponent.h"

namespace
{
	/** The live record camera renders almost nothing: only its tracking is wanted. */
	constexpr float LiveScreenPercentage = 10.0f;
}

ANorvoCameraRecord::ANorvoCameraRecord(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraRecord"));
	bAutoSetLiveLinkSubject = false;
	bVideoEnabled = false;
	if (Camera)
	{
		Camera->PostProcessSettings.bOverride_AutoExposureBias = false;
	}
}

void ANorvoCameraRecord::BeginPlay()
{
	Super::BeginPlay();
	const bool bSpawned = IsSpawned();
	bCGEnabled = bSpawned;
	if (Camera)
	{
		Camera->PostProcessSettings.ScreenPercentage = bSpawned ? RenderScreenPercentage : LiveScreenPercentage;
	}
}
