#include "NorvoManager.h"

#include "Engine/Engine.h"
#include "Engine/EngineCustomTimeStep.h"
#include "INorvoVirtualProduction.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "TimecodeSynchronizer.h"

bool UNorvoManager::CheckGenlockStatus()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && !Settings->bHasGenlockSync)
	{
		return true;
	}
	if (!GEngine)
	{
		return true;
	}
	FString Reason;
	if (const UEngineCustomTimeStep* CustomTimeStep = GEngine->GetCustomTimeStep())
	{
		if (CustomTimeStep->GetSynchronizationState() == ECustomTimeStepSynchronizationState::Synchronized)
		{
			return true;
		}
		Reason = TEXT("Custom Time Step is not in a synchronized state. Must be genlocked successfully");
	}
	else
	{
		Reason = TEXT("No Custom Time Step detected. Must be genlocked");
	}
	SyncStatus.SetWarning(Reason);
	return false;
}

void UNorvoManager::UpdateSyncStatus()
{
	SyncStatus.Reset();
	if (!CheckGenlockStatus())
	{
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (CachedMode == ENorvoVirtualProductionMode::ZVP_PreKeyer || (Settings && !Settings->bHasTimecodeSync))
	{
		SyncStatus.SetGood();
		return;
	}
	UNorvoTimecodeManager* TimecodeManager = UNorvoTimecodeManager::Get();
	if (!TimecodeManager)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("UNorvoTimecodeManager was nullptr"));
		return;
	}
	SyncStatus = TimecodeManager->GetStatus();
}

void UNorvoManager::OnSyncEvent(ETimecodeSynchronizationEvent Event)
{
	LastSyncEvent = Event;
	bTriedSyncOnce = true;
}
