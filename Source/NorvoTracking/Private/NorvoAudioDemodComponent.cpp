#include "NorvoAudioDemodComponent.h"

UNorvoAudioDemodComponent::UNorvoAudioDemodComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UNorvoAudioDemodComponent::BeginPlay()
{
	Super::BeginPlay();
	FramesProcessed = 0;
}

void UNorvoAudioDemodComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	++FramesProcessed;
}
