#include "NorvoCameraCG.h"

#include "Camera/CameraComponent.h"
#include "NorvoLiveLinkComponentController.h"

namespace
{
	/** The horizontal field of view, in degrees, of a Kynmar lens focal value (1920 gives 90 degrees). */
	float FieldOfViewOfFocalValue(float FocalValue)
	{
		return FMath::RadiansToDegrees(2.f * FMath::Atan(1920.f / FocalValue));
	}
}

ANorvoCameraCG::ANorvoCameraCG(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.AddUnique(TEXT("NorvoCamera"));
}

void ANorvoCameraCG::BeginPlay()
{
	Super::BeginPlay();
	if (!ShouldSetActiveCamera())
	{
		if (UCameraComponent* Camera = GetCameraComponent())
		{
			Camera->Deactivate();
		}
	}
}

void ANorvoCameraCG::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UCameraComponent* Camera = GetCameraComponent();
	if (!Camera || !NorvoLiveLink || !ShouldUpdateDistortion())
	{
		return;
	}
	const FLiveLinkNorvoFrameData Frame = NorvoLiveLink->GetTrackingData();
	if (Frame.bHasLensData && Frame.FxVirtualCam > 0.f)
	{
		Camera->SetFieldOfView(FieldOfViewOfFocalValue(Frame.FxVirtualCam));
	}
}

bool ANorvoCameraCG::ShouldSetActiveCamera()
{
	return true;
}

bool ANorvoCameraCG::ShouldUpdateDistortion()
{
	return true;
}
