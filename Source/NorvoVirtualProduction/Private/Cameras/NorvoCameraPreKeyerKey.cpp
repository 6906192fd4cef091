#include "Cameras/NorvoCameraPreKeyerKey.h"

#include "Materials/MaterialInstanceDynamic.h"

ANorvoCameraPreKeyerKey::ANorvoCameraPreKeyerKey(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraPreKeyerKey"));
	Tags.Add(TEXT("DontRecord"));
}

void ANorvoCameraPreKeyerKey::PostActorCreated()
{
	Super::PostActorCreated();
	if (PPBeforeTranslucencyMaterialInstance && PPAfterTonemapperMaterialInstance)
	{
		PPBeforeTranslucencyMaterialInstance->SetScalarParameterValue(TEXT("OutputKey"), 1.f);
		PPAfterTonemapperMaterialInstance->SetScalarParameterValue(TEXT("OutputKey"), 1.f);
	}
}

void ANorvoCameraPreKeyerKey::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!PPBeforeTranslucencyMaterialInstance)
	{
		return;
	}
	const bool bWriteAll = !bSwitchesApplied;
	bSwitchesApplied = true;
	if (bWriteAll || bEnableGarbageMattes != bAppliedEnableGarbageMattes)
	{
		PPBeforeTranslucencyMaterialInstance->SetScalarParameterValue(TEXT("EnableGarbageMattes"), bEnableGarbageMattes ? 1.f : 0.f);
		bAppliedEnableGarbageMattes = bEnableGarbageMattes;
	}
	if (bWriteAll || bInvertKey != bAppliedInvertKey)
	{
		PPBeforeTranslucencyMaterialInstance->SetScalarParameterValue(TEXT("InvertOutputKey"), bInvertKey ? 1.f : 0.f);
		bAppliedInvertKey = bInvertKey;
	}
}
