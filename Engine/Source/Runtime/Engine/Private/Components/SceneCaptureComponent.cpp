#include "Components/SceneCaptureComponent.h"

USceneCaptureComponent::USceneCaptureComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}
