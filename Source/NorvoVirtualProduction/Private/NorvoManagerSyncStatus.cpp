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
	const bool bGenlocked = CheckGenlockStatus();
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (CachedMode == ENorvoVirtualProductionMode::ZVP_PreKeyer || (Settings && !Settings->bHasTimecodeSync))
	{
		if (bGenlocked)
		{
			SyncStatus.SetGood();
		}
		return;
	}
	UNorvoTimecodeManager* TimecodeManager = UNorvoTimecodeManager::Get();
	if (!TimecodeManager)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("UNorvoTimecodeManager was nullptr"));
		return;
	}
	// The synchronizer's sources come from inputs that a session brings in any order; this refresh catches the ones
	// that came up unannounced, genlocked or not, so the operator finds them in the Timecode Manager.
	TimecodeManager->RefreshSynchronizerSourcesIfInputsChanged();
	if (bGenlocked)
	{
		SyncStatus = TimecodeManager->GetStatus();
	}
}

void UNorvoManager::OnSyncEvent(ETimecodeSynchronizationEvent Event)
{
	LastSyncEvent = Event;
	bTriedSyncOnce = true;
}
