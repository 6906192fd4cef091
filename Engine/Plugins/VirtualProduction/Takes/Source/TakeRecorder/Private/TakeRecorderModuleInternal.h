#pragma once

#include "CoreMinimal.h"

class UTakeRecorderPanel;

namespace TakeRecorderInternal
{
	/** The panel of the open "TakeRecorder" tab; null when the tab is closed. */
	UTakeRecorderPanel* GetOpenPanel();
	/** The log category of the Take Recorder. */
	void LogNotification(const FText& Message, bool bError);
}

DECLARE_LOG_CATEGORY_EXTERN(LogTakeRecorder, Log, All);
