#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TakeRecorderPanel.generated.h"

class ULevelSequence;
class UTakeMetaData;
class UTakePreset;
class UTakeRecorder;
class UTakeRecorderSources;

/** What the Take Recorder panel is doing. */
UENUM(BlueprintType)
enum class ETakeRecorderPanelMode : uint8
{
	/** Set up to record a new take (its pending take). */
	NewRecording,
	/** Set up to record into an existing sequence. */
	RecordingInto,
	/** Editing a take preset. */
	EditingPreset,
	/** Showing a recorded take. */
	ReviewingRecording,
};

/**
 * The open Take Recorder panel (the "TakeRecorder" tab), as scripts drive it: its pending take (a level sequence with
 * the sources to record and the take's metadata: slate and take number), starting and stopping recording, and the
 * take it recorded last. After each take the pending take's number moves past the takes recorded with its slate.
 * Once the tab closes the object reports IsPanelOpen false and does nothing.
 */
UCLASS()
class TAKERECORDER_API UTakeRecorderPanel : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	ETakeRecorderPanelMode GetMode() const;

	/** A new pending take copied from the preset (its sources and slate). */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetupForRecording_TakePreset(UTakePreset* TakePresetAsset);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetupForRecording_LevelSequence(ULevelSequence* LevelSequenceAsset);

	/** Takes are recorded into this sequence rather than into new ones. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetupForRecordingInto_LevelSequence(ULevelSequence* LevelSequenceAsset);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetupForEditing(UTakePreset* TakePreset);

	/** Shows a recorded take; nothing can be recorded until a new take is set up. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetupForViewing(ULevelSequence* LevelSequenceAsset);

	/** Back to recording a new take, from the pending take. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void NewTake();

	/**
	 * Drops what the panel shows in place of its pending take (a reviewed or targeted sequence) and freshens the
	 * pending take: same sources and slate, the next free take number, stamped now.
	 */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void ClearPendingTake();

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	UTakePreset* GetTakePreset() const;

	/** The sequence the panel shows: the pending take's, the reviewed one, the target, or the edited preset's. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	ULevelSequence* GetLevelSequence() const;

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	ULevelSequence* GetLastRecordedLevelSequence() const;

	/** The metadata of the sequence the panel shows. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	UTakeMetaData* GetTakeMetaData() const;

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	FFrameRate GetFrameRate() const;

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetFrameRate(FFrameRate InFrameRate);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void SetFrameRateFromTimecode(bool bInFromTimecode);

	/** The sources of the sequence the panel shows. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	UTakeRecorderSources* GetSources() const;

	/** Records a take from the panel's sequence, sources and metadata; refused (and logged) when CanStartRecording is not. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void StartRecording() const;

	/** Stops the take being recorded. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void StopRecording() const;

	/** Whether a take can start now; the reason in OutErrorText when not. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	bool CanStartRecording(FText& OutErrorText) const;

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	bool IsPanelOpen() const { return bIsOpen; }

	/** The panel is gone (its tab closed). */
	void ClosePanel();

	/** The panel for a newly opened tab: its pending take set up from the last opened preset, or empty. */
	static UTakeRecorderPanel* OpenPanel();

private:
	void OnRecordingFinished(UTakeRecorder* Recorder);
	/** The pending take's metadata and sources, made when missing; its take number the next free one for its slate. */
	void PreparePendingTake();

	UPROPERTY(Transient)
	UTakePreset* PendingTake = nullptr;

	UPROPERTY(Transient)
	UTakePreset* EditedPreset = nullptr;

	UPROPERTY(Transient)
	ULevelSequence* ViewedSequence = nullptr;

	UPROPERTY(Transient)
	ULevelSequence* TargetSequence = nullptr;

	UPROPERTY(Transient)
	ULevelSequence* LastRecordedLevelSequence = nullptr;

	ETakeRecorderPanelMode Mode = ETakeRecorderPanelMode::NewRecording;
	bool bIsOpen = false;
};
