#include "Cameras/NorvoCameraAR.h"

#include "NorvoCameraVideo.h"

ANorvoCameraAR::ANorvoCameraAR(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraAR"));
}

void ANorvoCameraAR::SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material)
{
	if (!Material)
	{
		return;
	}
	NorvoCameraVideo::ClearVideoFlags(*Material);
	NorvoCameraVideo::BindSignal(*Material, ENorvoMediaIOSignal::Fill);
}
