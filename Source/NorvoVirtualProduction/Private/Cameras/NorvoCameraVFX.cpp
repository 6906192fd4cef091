#include "Cameras/NorvoCameraVFX.h"

#include "Materials/MaterialInstanceDynamic.h"
#include "NorvoCameraVideo.h"

ANorvoCameraVFX::ANorvoCameraVFX(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraVFX"));
}

void ANorvoCameraVFX::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// The operator tunes the key live: the keyer parameters go out every frame, changed or not.
	KeyParameters.ToMaterialParameters(KeyScalars, KeyColors);
	SetScalarsOnPPMaterials(KeyScalars);
	SetColorsOnPPMaterials(KeyColors);
}

void ANorvoCameraVFX::SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material)
{
	if (!Material)
	{
		return;
	}
	NorvoCameraVideo::ClearVideoFlags(*Material);
	Material->SetScalarParameterValue(TEXT("InternalKey"), 1.f);
	NorvoCameraVideo::BindSignal(*Material, ENorvoMediaIOSignal::Fill);
}
