#include "NorvoCameraCGBase.h"

#include "NorvoLiveLinkComponentController.h"

ANorvoCameraCGBase::ANorvoCameraCGBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	NorvoLiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("NorvoLiveLink"));
}

void ANorvoCameraCGBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

FTransform ANorvoCameraCGBase::GetCameraTranform() const
{
	return NorvoLiveLink ? NorvoLiveLink->GetTrackingData().Transform : FTransform::Identity;
}
