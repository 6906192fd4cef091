#include "AjaCustomTimeStep.h"
#include "AjaMediaLog.h"
#include "StandInCaptureCardLinks.h"

UAjaCustomTimeStep::UAjaCustomTimeStep()
	: Genlock(MakeUnique<FStandInCaptureCardTimeStep>())
{
}

UAjaCustomTimeStep::~UAjaCustomTimeStep()
{
}

bool UAjaCustomTimeStep::Initialize(UEngine* InEngine)
{
	// The card checks the configuration: an invalid one, or one it has no device, port or mode for, is an error.
	return Genlock->Initialize(EStandInCaptureCardVendor::Aja, MediaConfiguration, bUseReferenceIn, GetName());
}

void UAjaCustomTimeStep::Shutdown(UEngine* InEngine)
{
	Genlock->Shutdown();
}

bool UAjaCustomTimeStep::UpdateTimeStep(UEngine* InEngine)
{
	return Genlock->UpdateTimeStep([this](double TimeBeforeSync, double TimeAfterSync) { UpdateAppTimes(TimeBeforeSync, TimeAfterSync); });
}

ECustomTimeStepSynchronizationState UAjaCustomTimeStep::GetSynchronizationState() const
{
	return Genlock->GetState();
}

FFrameRate UAjaCustomTimeStep::GetFixedFrameRate() const
{
	return MediaConfiguration.MediaMode.FrameRate;
}

uint32 UAjaCustomTimeStep::GetLastSyncCountDelta() const
{
	return Genlock->GetLastSyncCountDelta();
}

bool UAjaCustomTimeStep::IsLastSyncDataValid() const
{
	return Genlock->IsLastSyncDataValid();
}

FFrameRate UAjaCustomTimeStep::GetSyncRate() const
{
	return MediaConfiguration.MediaMode.FrameRate;
}

bool UAjaCustomTimeStep::WaitForSync()
{
	return Genlock->WaitForSync();
}

void UAjaCustomTimeStep::BeginDestroy()
{
	Genlock->Shutdown();
	Super::BeginDestroy();
}
