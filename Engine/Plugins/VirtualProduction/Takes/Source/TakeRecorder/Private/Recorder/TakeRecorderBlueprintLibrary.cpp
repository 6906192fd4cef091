/*
 * Exposes Take Recorder operations to scripts: it starts a recording from copies of given sources,
 * queries, stops or cancels the active recorder, opens the panel, and holds one script callback
 * per recorder event. The Set functions store each callback in a function-local static, replacing
 * any earlier one. The On functions fire those callbacks when other code calls them; the module,
 * for example, calls OnTakeRecorderPanelChanged when the tab opens or closes. Every recorder query
 * goes through UTakeRecorder::GetActiveRecorder, so it sees whichever recorder is active,
 * including one started by the panel.
 */
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Framework/Docking/TabManager.h"
#include "ITakeRecorderModule.h"
#include "LevelSequence.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderPanel.h"
#include "TakeMetaData.h"
#include "TakeRecorderModuleInternal.h"
#include "TakeRecorderSettings.h"
#include "TakeRecorderSource.h"
#include "TakeRecorderSources.h"

namespace
{
	// Holds one delegate per event, so each event has at most one script binding at a time.
	struct FTakeRecorderScriptEvents
	{
		FOnTakeRecorderPanelChanged PanelChanged;
		FOnTakeRecorderStarted Started;
		FOnTakeRecorderStopped Stopped;
		FOnTakeRecorderFinished Finished;
		FOnTakeRecorderCancelled Cancelled;
	};

	FTakeRecorderScriptEvents& GetScriptEvents()
	{
		// A function-local static is created on first use and shared by every Set and On call.
		static FTakeRecorderScriptEvents Events;
		return Events;
	}
}

bool UTakeRecorderBlueprintLibrary::IsTakeRecorderEnabled()
{
	return true;
}

// Returns null when Initialize fails; the error text is not passed back, so null is the only sign
// of failure.
UTakeRecorder* UTakeRecorderBlueprintLibrary::StartRecording(ULevelSequence* LevelSequence, const TArray<UTakeRecorderSource*>& Sources, UTakeMetaData* MetaData, const FTakeRecorderParameters& Parameters)
{
	// The sources are recorded from a list of their own, so the caller's objects stay as they are.
	UTakeRecorderSources* SourceList = NewObject<UTakeRecorderSources>(GetTransientPackage(), NAME_None, RF_Transient);
	// Null entries are skipped, so an empty or all-null array still reaches Initialize with an
	// empty source list.
	for (UTakeRecorderSource* Source : Sources)
	{
		if (Source)
		{
			UTakeRecorderSource* Copy = SourceList->AddSource(Source->GetClass());
			// Properties are copied one by one over the source's class, giving a copy of the same
			// type. The loop never runs when AddSource returned null.
			for (TFieldIterator<FProperty> It(Source->GetClass()); It && Copy; ++It)
			{
				It->CopyCompleteValue_InContainer(Copy, Source);
			}
		}
	}
	UTakeRecorder* Recorder = NewObject<UTakeRecorder>(GetTransientPackage(), NAME_None, RF_Transient);
	FText Error;
	if (!Recorder->Initialize(LevelSequence, SourceList, MetaData, Parameters, &Error))
	{
		return nullptr;
	}
	return Recorder;
}

FTakeRecorderParameters UTakeRecorderBlueprintLibrary::GetDefaultParameters()
{
	FTakeRecorderParameters Parameters;
	// Starts from the user and project settings defaults and returns a copy, so callers can change
	// fields without touching the settings.
	Parameters.User = GetDefault<UTakeRecorderUserSettings>()->Settings;
	Parameters.Project = GetDefault<UTakeRecorderProjectSettings>()->Settings;
	return Parameters;
}

bool UTakeRecorderBlueprintLibrary::IsRecording()
{
	UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder();
	// A recorder that still exists but has reached Stopped or Cancelled counts as not recording;
	// every other state counts as recording.
	return Recorder && Recorder->GetState() != ETakeRecorderState::Stopped && Recorder->GetState() != ETakeRecorderState::Cancelled;
}

UTakeRecorder* UTakeRecorderBlueprintLibrary::GetActiveRecorder()
{
	return UTakeRecorder::GetActiveRecorder();
}

void UTakeRecorderBlueprintLibrary::StopRecording()
{
	if (UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder())
	{
		Recorder->Stop();
	}
}

void UTakeRecorderBlueprintLibrary::CancelRecording()
{
	if (UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder())
	{
		Recorder->Cancel();
	}
}

UTakeRecorderPanel* UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel()
{
	return TakeRecorderInternal::GetOpenPanel();
}

UTakeRecorderPanel* UTakeRecorderBlueprintLibrary::OpenTakeRecorderPanel()
{
	if (UTakeRecorderPanel* Panel = TakeRecorderInternal::GetOpenPanel())
	{
		return Panel;
	}
	// Invoking the tab runs the module's spawner, which creates and stores the panel, so the
	// second lookup finds it. It stays null if the tab could not be spawned.
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(ITakeRecorderModule::TakeRecorderTabName));
	return TakeRecorderInternal::GetOpenPanel();
}

void UTakeRecorderBlueprintLibrary::SetOnTakeRecorderPanelChanged(FOnTakeRecorderPanelChanged OnTakeRecorderPanelChanged)
{
	// Replaces the previous binding; passing an unbound delegate clears it.
	GetScriptEvents().PanelChanged = OnTakeRecorderPanelChanged;
}

void UTakeRecorderBlueprintLibrary::SetOnTakeRecorderStarted(FOnTakeRecorderStarted OnTakeRecorderStarted)
{
	GetScriptEvents().Started = OnTakeRecorderStarted;
}

void UTakeRecorderBlueprintLibrary::SetOnTakeRecorderStopped(FOnTakeRecorderStopped OnTakeRecorderStopped)
{
	GetScriptEvents().Stopped = OnTakeRecorderStopped;
}

void UTakeRecorderBlueprintLibrary::SetOnTakeRecorderFinished(FOnTakeRecorderFinished OnTakeRecorderFinished)
{
	GetScriptEvents().Finished = OnTakeRecorderFinished;
}

void UTakeRecorderBlueprintLibrary::SetOnTakeRecorderCancelled(FOnTakeRecorderCancelled OnTakeRecorderCancelled)
{
	GetScriptEvents().Cancelled = OnTakeRecorderCancelled;
}

void UTakeRecorderBlueprintLibrary::OnTakeRecorderPanelChanged()
{
	// Does nothing when no script callback is bound.
	GetScriptEvents().PanelChanged.ExecuteIfBound();
}

void UTakeRecorderBlueprintLibrary::OnTakeRecorderStarted()
{
	GetScriptEvents().Started.ExecuteIfBound();
}

void UTakeRecorderBlueprintLibrary::OnTakeRecorderStopped()
{
	GetScriptEvents().Stopped.ExecuteIfBound();
}

void UTakeRecorderBlueprintLibrary::OnTakeRecorderFinished(ULevelSequence* InSequenceAsset)
{
	// Hands the recorded level sequence asset to the script callback.
	GetScriptEvents().Finished.ExecuteIfBound(InSequenceAsset);
}

void UTakeRecorderBlueprintLibrary::OnTakeRecorderCancelled()
{
	GetScriptEvents().Cancelled.ExecuteIfBound();
}
