#include "Cameras/NorvoCameraPostKeyer.h"

#include "NorvoCameraVideo.h"

ANorvoCameraPostKeyer::ANorvoCameraPostKeyer(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraPostKeyer"));
}

void ANorvoCameraPostKeyer::SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material)
{
	if (!Material)
	{
		return;
	}
	NorvoCameraVideo::ClearVideoFlags(*Material);
	NorvoCameraVideo::BindSignal(*Material, ENorvoMediaIOSignal::Fill);
	NorvoCameraVideo::BindSignal(*Material, ENorvoMediaIOSignal::Key);
}
