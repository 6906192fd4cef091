#include "NorvoCameraNDisplay.h"

#include "Camera/CameraComponent.h"
#include "NorvoLiveLinkComponentController.h"

ANorvoCameraNDisplay::ANorvoCameraNDisplay(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// The cluster's origin is the actor's place; the controller must not move it.
	if (NorvoLiveLink)
	{
		NorvoLiveLink->bEvaluateLiveLink = false;
	}
}

void ANorvoCameraNDisplay::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (UCameraComponent* Camera = GetCameraComponent())
	{
		Camera->SetRelativeTransform(GetCameraTranform());
	}
}
