#include "CineCameraComponent.h"

DEFINE_LOG_CATEGORY_STATIC(LogCineCamera, Log, All);

UCineCameraComponent::UCineCameraComponent()
{
	// The engine's default filmback preset ("16:9 Digital Film").
	Filmback.SensorWidth = 23.76f;
	Filmback.SensorHeight = 13.365f;
	bConstrainAspectRatio = true;
	RecalcDerivedData();
}

void UCineCameraComponent::PostInitProperties()
{
	Super::PostInitProperties();
	RecalcDerivedData();
}

void UCineCameraComponent::SetCurrentFocalLength(float InFocalLength)
{
	CurrentFocalLength = InFocalLength;
	RecalcDerivedData();
}

void UCineCameraComponent::SetFilmback(const FCameraFilmbackSettings& NewFilmback)
{
	Filmback = NewFilmback;
	RecalcDerivedData();
}

float UCineCameraComponent::GetHorizontalFieldOfView() const
{
	return CurrentFocalLength > 0.f ? FMath::RadiansToDegrees(2.f * FMath::Atan(Filmback.SensorWidth / (2.f * CurrentFocalLength))) : 0.f;
}

float UCineCameraComponent::GetVerticalFieldOfView() const
{
	return CurrentFocalLength > 0.f ? FMath::RadiansToDegrees(2.f * FMath::Atan(Filmback.SensorHeight / (2.f * CurrentFocalLength))) : 0.f;
}

void UCineCameraComponent::SetFieldOfView(float InFieldOfView)
{
	if (InFieldOfView <= 0.f || InFieldOfView >= 180.f)
	{
		UE_LOG(LogCineCamera, Warning, TEXT("%s: no focal length gives a field of view of %f degrees; the lens stays at %f mm."), *GetPathName(), InFieldOfView, CurrentFocalLength);
		return;
	}
	CurrentFocalLength = (Filmback.SensorWidth / 2.f) / FMath::Tan(FMath::DegreesToRadians(InFieldOfView / 2.f));
	RecalcDerivedData();
}

void UCineCameraComponent::RecalcDerivedData()
{
	if (LensSettings.MinFocalLength <= LensSettings.MaxFocalLength)
	{
		CurrentFocalLength = FMath::Clamp(CurrentFocalLength, LensSettings.MinFocalLength, LensSettings.MaxFocalLength);
	}
	Filmback.RecalcSensorAspectRatio();
	UCameraComponent::SetFieldOfView(GetHorizontalFieldOfView());
	AspectRatio = Filmback.SensorAspectRatio;
}
