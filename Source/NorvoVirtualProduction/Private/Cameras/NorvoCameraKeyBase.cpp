#include "Cameras/NorvoCameraKeyBase.h"

#include "Materials/MaterialInstanceDynamic.h"

ANorvoCameraKeyBase::ANorvoCameraKeyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void ANorvoCameraKeyBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!PPAfterTonemapperMaterialInstance || !PPBeforeTranslucencyMaterialInstance)
	{
		return;
	}
	const bool bWriteAll = !bKeySwitchesApplied;
	bKeySwitchesApplied = true;
	if (bWriteAll || bInvertKey != bAppliedInvertKey)
	{
		SetScalarOnPPMaterials(TEXT("InvertInputKey"), bInvertKey ? 1.f : 0.f);
		bAppliedInvertKey = bInvertKey;
	}
	if (bWriteAll || bEnableGarbageMattes != bAppliedEnableGarbageMattes)
	{
		// The mattes are cut out of the video before the translucent pass only.
		PPBeforeTranslucencyMaterialInstance->SetScalarParameterValue(TEXT("EnableGarbageMattes"), bEnableGarbageMattes ? 1.f : 0.f);
		bAppliedEnableGarbageMattes = bEnableGarbageMattes;
	}
}

void ANorvoCameraKeyBase::InvalidateAppliedSwitches()
{
	Super::InvalidateAppliedSwitches();
	bKeySwitchesApplied = false;
}
