#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"

const TCHAR* EWorldType::ToString(Type InWorldType)
{
	switch (InWorldType)
	{
	case None: return TEXT("None");
	case Game: return TEXT("Game");
	case Editor: return TEXT("Editor");
	case PIE: return TEXT("PIE");
	case EditorPreview: return TEXT("EditorPreview");
	case GamePreview: return TEXT("GamePreview");
	case GameRPC: return TEXT("GameRPC");
	case Inactive: return TEXT("Inactive");
	}
	return TEXT("Unknown");
}

FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

FTickFunction::FTickFunction()
	: bCanEverTick(false)
	, bStartWithTickEnabled(true)
	, bTickEvenWhenPaused(false)
	, bAllowTickOnDedicatedServer(true)
	, bHighPriority(false)
{
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	bEnabled = bInEnabled && bCanEverTick;
	if (bEnabled)
	{
		TimeUntilNextTick = 0.f;
	}
}

bool FTickFunction::ConsumeTick(float DeltaSeconds)
{
	if (!bCanEverTick || !bEnabled)
	{
		return false;
	}
	if (TickInterval <= 0.f)
	{
		return true;
	}
	TimeUntilNextTick -= DeltaSeconds;
	if (TimeUntilNextTick > 0.f)
	{
		return false;
	}
	TimeUntilNextTick += TickInterval;
	return true;
}
