#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class UTakePreset;
class UTakeRecorderPanel;

/**
 * The Take Recorder's module: it registers the nomad tab "TakeRecorder" (the panel) with the global tab manager and
 * ticks the active recorder with every engine frame, in the editor as in play.
 */
class ITakeRecorderModule : public IModuleInterface
{
public:
	/** "TakeRecorder". */
	TAKERECORDER_API static FName TakeRecorderTabName;
	TAKERECORDER_API static FText TakeRecorderTabLabel;

	static ITakeRecorderModule& Get()
	{
		return FModuleManager::LoadModuleChecked<ITakeRecorderModule>(TEXT("TakeRecorder"));
	}

	/** The open panel's pending take; null while no panel is open. */
	virtual UTakePreset* GetPendingTake() const = 0;

	/** Keeps an object alive for the Take Recorder's lifetime (settings objects of external tools). */
	virtual FDelegateHandle RegisterExternalObject(UObject* InExternalObject) = 0;
	virtual void UnregisterExternalObject(FDelegateHandle Handle) = 0;
};
