#include "BlackmagicCustomTimeStep.h"
#include "BlackmagicMediaLog.h"
#include "StandInCaptureCardLinks.h"

UBlackmagicCustomTimeStep::UBlackmagicCustomTimeStep()
	: Genlock(MakeUnique<FStandInCaptureCardTimeStep>())
{
}

UBlackmagicCustomTimeStep::~UBlackmagicCustomTimeStep()
{
}

bool UBlackmagicCustomTimeStep::Initialize(UEngine* InEngine)
{
	// The card checks the configuration: an invalid one, or one it has no device, port or mode for, is an error.
	return Genlock->Initialize(EStandInCaptureCardVendor::Blackmagic, MediaConfiguration, false, GetName());
}

void UBlackmagicCustomTimeStep::Shutdown(UEngine* InEngine)
{
	Genlock->Shutdown();
}

bool UBlackmagicCustomTimeStep::UpdateTimeStep(UEngine* InEngine)
{
	return Genlock->UpdateTimeStep([this](double TimeBeforeSync, double TimeAfterSync) { UpdateAppTimes(TimeBeforeSync, TimeAfterSync); });
}

ECustomTimeStepSynchronizationState UBlackmagicCustomTimeStep::GetSynchronizationState() const
{
	return Genlock->GetState();
}

FFrameRate UBlackmagicCustomTimeStep::GetFixedFrameRate() const
{
	return MediaConfiguration.MediaMode.FrameRate;
}

uint32 UBlackmagicCustomTimeStep::GetLastSyncCountDelta() const
{
	return Genlock->GetLastSyncCountDelta();
}

bool UBlackmagicCustomTimeStep::IsLastSyncDataValid() const
{
	return Genlock->IsLastSyncDataValid();
}

FFrameRate UBlackmagicCustomTimeStep::GetSyncRate() const
{
	return MediaConfiguration.MediaMode.FrameRate;
}

bool UBlackmagicCustomTimeStep::WaitForSync()
{
	return Genlock->WaitForSync();
}

void UBlackmagicCustomTimeStep::BeginDestroy()
{
	Genlock->Shutdown();
	Super::BeginDestroy();
}
