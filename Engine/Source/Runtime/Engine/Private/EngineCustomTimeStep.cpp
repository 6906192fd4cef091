#include "Engine/EngineCustomTimeStep.h"
#include "EngineLogs.h"
#include "Misc/App.h"

bool UEngineCustomTimeStep::Initialize(UEngine* InEngine)
{
	UE_LOG(LogEngine, Error, TEXT("%s does not override Initialize."), *GetClass()->GetName());
	return false;
}

void UEngineCustomTimeStep::Shutdown(UEngine* InEngine)
{
}

bool UEngineCustomTimeStep::UpdateTimeStep(UEngine* InEngine)
{
	return true;
}

ECustomTimeStepSynchronizationState UEngineCustomTimeStep::GetSynchronizationState() const
{
	return ECustomTimeStepSynchronizationState::Closed;
}

void UEngineCustomTimeStep::UpdateApplicationLastTime()
{
	FApp::UpdateLastTime();
}
