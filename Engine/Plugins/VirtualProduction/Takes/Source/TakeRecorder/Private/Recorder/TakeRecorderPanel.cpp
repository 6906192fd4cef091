/*
 * Scriptable state behind the Take Recorder tab: a mode plus the sequences and presets that each
 * mode works on. The pending take is a transient preset, seeded from the user's last opened
 * preset, whose level sequence carries the sources and take metadata; PreparePendingTake readies
 * it after each change. GetLevelSequence picks a sequence by mode, and the metadata, frame rate
 * and sources accessors all read through it. Once ClosePanel clears bIsOpen, the setup calls do
 * nothing. StartRecording checks CanStartRecording, initializes a transient recorder, and
 * subscribes OnRecordingFinished, which stores the result and prepares the next pending take.
 */
#include "Recorder/TakeRecorderPanel.h"
#include "LevelSequence.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "TakeMetaData.h"
#include "TakePreset.h"
#include "TakeRecorderModuleInternal.h"
#include "TakeRecorderSettings.h"
#include "TakeRecorderSource.h"
#include "TakeRecorderSources.h"
#include "TakesCoreBlueprintLibrary.h"

#define LOCTEXT_NAMESPACE "TakeRecorderPanel"

UTakeRecorderPanel* UTakeRecorderPanel::OpenPanel()
{
	UTakeRecorderPanel* Panel = NewObject<UTakeRecorderPanel>(GetTransientPackage(), NAME_None, RF_Transient);
	Panel->bIsOpen = true;
	// Loads the saved preset if it is not already loaded; this gives null when no preset was saved
	// or it cannot be loaded.
	UTakePreset* LastPreset = GetDefault<UTakeRecorderUserSettings>()->LastOpenedPreset.LoadSynchronous();
	// The pending take is a fresh transient preset, built from the last preset when there is one.
	Panel->PendingTake = UTakePreset::AllocateTransientPreset(LastPreset);
	if (LastPreset)
	{
		UE_LOG(LogTakeRecorder, Log, TEXT("The Take Recorder's pending take is set up from %s."), *LastPreset->GetPathName());
	}
	Panel->PreparePendingTake();
	return Panel;
}

// Makes sure the pending sequence carries a source list and take metadata, then unlocks the
// metadata and refreshes its timestamp and take number. Returns early when the preset has no
// sequence.
void UTakeRecorderPanel::PreparePendingTake()
{
	ULevelSequence* Sequence = PendingTake ? PendingTake->GetOrCreateLevelSequence() : nullptr;
	if (!Sequence)
	{
		return;
	}
	// FindOrAdd keeps an existing source list rather than replacing it.
	Sequence->FindOrAddMetaData<UTakeRecorderSources>();
	UTakeMetaData* MetaData = Sequence->FindMetaData<UTakeMetaData>();
	if (!MetaData)
	{
		// New metadata starts from the defaults, is copied into the sequence, and takes the
		// project's default slate.
		MetaData = Cast<UTakeMetaData>(Sequence->CopyMetaData(UTakeMetaData::CreateFromDefaults(GetTransientPackage(), NAME_None)));
		MetaData->SetSlate(GetDefault<UTakeRecorderProjectSettings>()->Settings.DefaultSlate, false);
	}
	MetaData->Unlock();
	// The timestamp is refreshed on every prepare. For the take number, a stored 3 with a computed
	// next number of 5 becomes 5, while a stored 7 stays 7.
	MetaData->SetTimestamp(FDateTime::Now());
	// The take number moves past the takes already recorded with this slate, never backwards.
	MetaData->SetTakeNumber(FMath::Max(MetaData->GetTakeNumber(), UTakesCoreBlueprintLibrary::ComputeNextTakeNumber(MetaData->GetSlate())));
}

ETakeRecorderPanelMode UTakeRecorderPanel::GetMode() const
{
	return Mode;
}

void UTakeRecorderPanel::SetupForRecording_TakePreset(UTakePreset* TakePresetAsset)
{
	if (!bIsOpen)
	{
		return;
	}
	// Copies the preset into the pending take, then unlocks its metadata and records the preset as
	// the take's origin. EditedPreset is left as it is.
	PendingTake->CopyFrom(TakePresetAsset);
	if (UTakeMetaData* MetaData = PendingTake->GetOrCreateLevelSequence()->FindMetaData<UTakeMetaData>())
	{
		MetaData->Unlock();
		MetaData->SetPresetOrigin(TakePresetAsset);
	}
	Mode = ETakeRecorderPanelMode::NewRecording;
	ViewedSequence = nullptr;
	TargetSequence = nullptr;
	PreparePendingTake();
}

void UTakeRecorderPanel::SetupForRecording_LevelSequence(ULevelSequence* LevelSequenceAsset)
{
	if (!bIsOpen)
	{
		return;
	}
	// Unlike the preset variant, this does not set a preset origin.
	PendingTake->CopyFrom(LevelSequenceAsset);
	Mode = ETakeRecorderPanelMode::NewRecording;
	ViewedSequence = nullptr;
	TargetSequence = nullptr;
	PreparePendingTake();
}

void UTakeRecorderPanel::SetupForRecordingInto_LevelSequence(ULevelSequence* LevelSequenceAsset)
{
	if (!bIsOpen || !LevelSequenceAsset)
	{
		return;
	}
	// Recording into the asset needs the sources and metadata on the asset itself; the pending
	// take is left untouched.
	LevelSequenceAsset->FindOrAddMetaData<UTakeRecorderSources>();
	if (!LevelSequenceAsset->FindMetaData<UTakeMetaData>())
	{
		LevelSequenceAsset->CopyMetaData(UTakeMetaData::CreateFromDefaults(GetTransientPackage(), NAME_None));
	}
	TargetSequence = LevelSequenceAsset;
	ViewedSequence = nullptr;
	Mode = ETakeRecorderPanelMode::RecordingInto;
}

void UTakeRecorderPanel::SetupForEditing(UTakePreset* TakePreset)
{
	if (!bIsOpen || !TakePreset)
	{
		return;
	}
	// Only the mode and the edited preset change, so the pending and target sequences survive
	// while editing.
	EditedPreset = TakePreset;
	Mode = ETakeRecorderPanelMode::EditingPreset;
}

void UTakeRecorderPanel::SetupForViewing(ULevelSequence* LevelSequenceAsset)
{
	if (!bIsOpen || !LevelSequenceAsset)
	{
		return;
	}
	ViewedSequence = LevelSequenceAsset;
	Mode = ETakeRecorderPanelMode::ReviewingRecording;
}

void UTakeRecorderPanel::NewTake()
{
	if (!bIsOpen)
	{
		return;
	}
	Mode = ETakeRecorderPanelMode::NewRecording;
	ViewedSequence = nullptr;
	TargetSequence = nullptr;
	// Unlike the other setup calls, this also clears EditedPreset, returning the panel to a plain
	// new take.
	EditedPreset = nullptr;
	PreparePendingTake();
}

void UTakeRecorderPanel::ClearPendingTake()
{
	NewTake();
}

UTakePreset* UTakeRecorderPanel::GetTakePreset() const
{
	if (!bIsOpen)
	{
		return nullptr;
	}
	// Every mode except EditingPreset reports the pending take, including ReviewingRecording and
	// RecordingInto.
	return Mode == ETakeRecorderPanelMode::EditingPreset ? EditedPreset : PendingTake;
}

ULevelSequence* UTakeRecorderPanel::GetLevelSequence() const
{
	if (!bIsOpen)
	{
		return nullptr;
	}
	switch (Mode)
	{
	case ETakeRecorderPanelMode::ReviewingRecording:
		return ViewedSequence;
	case ETakeRecorderPanelMode::RecordingInto:
		return TargetSequence;
	case ETakeRecorderPanelMode::EditingPreset:
		return EditedPreset ? EditedPreset->GetLevelSequence() : nullptr;
	// Covers NewRecording and any mode not listed above.
	default:
		return PendingTake ? PendingTake->GetLevelSequence() : nullptr;
	}
}

ULevelSequence* UTakeRecorderPanel::GetLastRecordedLevelSequence() const
{
	return bIsOpen ? LastRecordedLevelSequence : nullptr;
}

UTakeMetaData* UTakeRecorderPanel::GetTakeMetaData() const
{
	const ULevelSequence* Sequence = GetLevelSequence();
	return Sequence ? Sequence->FindMetaData<UTakeMetaData>() : nullptr;
}

FFrameRate UTakeRecorderPanel::GetFrameRate() const
{
	const UTakeMetaData* MetaData = GetTakeMetaData();
	// Falls back to 30 fps when the current sequence has no take metadata.
	return MetaData ? MetaData->GetFrameRate() : FFrameRate(30, 1);
}

void UTakeRecorderPanel::SetFrameRate(FFrameRate InFrameRate)
{
	if (UTakeMetaData* MetaData = GetTakeMetaData())
	{
		MetaData->SetFrameRate(InFrameRate);
		// Setting an explicit rate turns off the timecode-driven rate.
		MetaData->SetFrameRateFromTimecode(false);
	}
}

void UTakeRecorderPanel::SetFrameRateFromTimecode(bool bInFromTimecode)
{
	if (UTakeMetaData* MetaData = GetTakeMetaData())
	{
		MetaData->SetFrameRateFromTimecode(bInFromTimecode);
	}
}

UTakeRecorderSources* UTakeRecorderPanel::GetSources() const
{
	const ULevelSequence* Sequence = GetLevelSequence();
	return Sequence ? Sequence->FindMetaData<UTakeRecorderSources>() : nullptr;
}

// Checks run in order and the first failure sets the text. For example, an empty source list gives
// NoSources, while a list holding only null or disabled sources gives NoEnabledSources.
bool UTakeRecorderPanel::CanStartRecording(FText& OutErrorText) const
{
	if (!bIsOpen)
	{
		OutErrorText = LOCTEXT("PanelClosed", "The Take Recorder panel is closed.");
		return false;
	}
	if (Mode == ETakeRecorderPanelMode::EditingPreset)
	{
		OutErrorText = LOCTEXT("EditingPreset", "A take cannot be recorded while a take preset is being edited.");
		return false;
	}
	if (Mode == ETakeRecorderPanelMode::ReviewingRecording)
	{
		OutErrorText = LOCTEXT("Reviewing", "A take cannot be recorded while a recorded take is being reviewed.");
		return false;
	}
	// Any active recorder blocks a start, including one started from scripts.
	if (UTakeRecorder::GetActiveRecorder())
	{
		OutErrorText = LOCTEXT("RecordingInProgress", "A recording is currently in progress.");
		return false;
	}
	const UTakeRecorderSources* Sources = GetSources();
	if (!Sources || Sources->GetSources().Num() == 0)
	{
		OutErrorText = LOCTEXT("NoSources", "There are no sources to record from.");
		return false;
	}
	for (const UTakeRecorderSource* Source : Sources->GetSources())
	{
		if (Source && Source->bEnabled)
		{
			return true;
		}
	}
	OutErrorText = LOCTEXT("NoEnabledSources", "No source is enabled.");
	return false;
}

void UTakeRecorderPanel::StartRecording() const
{
	FText Error;
	if (!CanStartRecording(Error))
	{
		TakeRecorderInternal::LogNotification(FText::Format(LOCTEXT("CannotStart", "Take Recorder: {0}"), Error), true);
		return;
	}
	FTakeRecorderParameters Parameters = UTakeRecorderBlueprintLibrary::GetDefaultParameters();
	// RecordingInto records into the target sequence; every other allowed mode records a new
	// sequence.
	Parameters.TakeRecorderMode = Mode == ETakeRecorderPanelMode::RecordingInto ? ETakeRecorderMode::RecordIntoSequence : ETakeRecorderMode::RecordNewSequence;
	UTakeRecorder* Recorder = NewObject<UTakeRecorder>(GetTransientPackage(), NAME_None, RF_Transient);
	// The panel's own sequence, sources and metadata go straight to the recorder, with no copies
	// made.
	if (!Recorder->Initialize(GetLevelSequence(), GetSources(), GetTakeMetaData(), Parameters, &Error))
	{
		TakeRecorderInternal::LogNotification(FText::Format(LOCTEXT("CannotStart", "Take Recorder: {0}"), Error), true);
		return;
	}
	// The method is const, but the delegate binding needs a mutable object.
	UTakeRecorderPanel* MutableThis = const_cast<UTakeRecorderPanel*>(this);
	Recorder->OnRecordingFinished().AddUObject(MutableThis, &UTakeRecorderPanel::OnRecordingFinished);
}

void UTakeRecorderPanel::StopRecording() const
{
	if (UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder())
	{
		Recorder->Stop();
	}
}

void UTakeRecorderPanel::OnRecordingFinished(UTakeRecorder* Recorder)
{
	// The result is stored even if the panel was closed during the recording.
	LastRecordedLevelSequence = Recorder ? Recorder->GetSequence() : nullptr;
	// Only a new-recording panel prepares another take, so its take number moves on after each
	// recording.
	if (bIsOpen && Mode == ETakeRecorderPanelMode::NewRecording)
	{
		PreparePendingTake();
	}
}

void UTakeRecorderPanel::ClosePanel()
{
	// Only clears the flag; the object lives on, and its getters return null from now on.
	bIsOpen = false;
}

#undef LOCTEXT_NAMESPACE
