#include "Cameras/NorvoCameraBase.h"

#include "Camera/CameraComponent.h"
#include "Media/NorvoMediaPlane.h"

namespace
{
	/** A tracked focal distance beyond this is no subject the plane should follow. */
	constexpr float MaxFocalPlaneDistance = 2000.f;
	/** Half a degree in radians: the tangent of half the field of view. */
	constexpr float HalfDegreeInRadians = 0.008726646f;
	/** Two over the plane mesh's width of 160: at scale 1 the plane then fills the view's width. */
	constexpr float PlaneWidthFactor = 0.0125f;
}

void ANorvoCameraBase::UpdateMediaPlaneDistance()
{
	if (!IsValid(MediaPlane) || !Camera)
	{
		return;
	}
	switch (MediaPlaneDistanceMode)
	{
		case EMediaPlaneDistanceMode::FocalDistance:
		{
			const float FocalDistance = Camera->PostProcessSettings.DepthOfFieldFocalDistance;
			// No focus from tracking keeps the plane where it was.
			if (FocalDistance > 0.f)
			{
				MediaPlaneDistance = FocalDistance;
			}
			if (MediaPlaneDistance > MaxFocalPlaneDistance)
			{
				MediaPlaneDistance = MaxFocalPlaneDistance;
			}
			break;
		}
		case EMediaPlaneDistanceMode::Actor:
			if (IsValid(MediaPlaneActor))
			{
				const USceneComponent* ActorRoot = MediaPlaneActor->GetRootComponent();
				const FVector ActorLocation = ActorRoot ? ActorRoot->GetComponentLocation() : FVector(0.f, 0.f, 0.f);
				MediaPlaneDistance = FVector::DotProduct(ActorLocation - Camera->GetComponentLocation(), Camera->GetForwardVector());
			}
			break;
		case EMediaPlaneDistanceMode::Camera:
		default:
			break;
	}

	const float Distance = MediaPlaneDistance + MediaPlaneDistanceOffset;
	const float Scale = FMath::Tan(Camera->FieldOfView * HalfDegreeInRadians) * PlaneWidthFactor * Distance * MediaPlaneScalingFactor;
	MediaPlane->SetRelativeDistanceAndScale(Distance, Scale);
}
