#include "CineCameraActor.h"
#include "CineCameraComponent.h"

ACineCameraActor::ACineCameraActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer.SetDefaultSubobjectClass<UCineCameraComponent>(TEXT("CameraComponent")))
{
	PrimaryActorTick.bCanEverTick = true;
}

UCineCameraComponent* ACineCameraActor::GetCineCameraComponent() const
{
	return Cast<UCineCameraComponent>(GetCameraComponent());
}
