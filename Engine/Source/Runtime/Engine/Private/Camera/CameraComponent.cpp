#include "Camera/CameraComponent.h"

UCameraComponent::UCameraComponent()
{
}

void UCameraComponent::SetFieldOfView(float InFieldOfView)
{
	FieldOfView = InFieldOfView;
}

void UCameraComponent::SetAspectRatio(float InAspectRatio)
{
	AspectRatio = InAspectRatio;
}

void UCameraComponent::SetConstraintAspectRatio(bool bInConstrainAspectRatio)
{
	bConstrainAspectRatio = bInConstrainAspectRatio;
}
