#pragma once

#include "CoreMinimal.h"
#include "Recorder/TakeRecorderParameters.h"
#include "UObject/Object.h"
#include "TakeRecorder.generated.h"

class ULevelSequence;
class UTakeMetaData;
class UTakeRecorderSources;

/** Where a take recorder is: counting down, about to start, recording, or done. */
UENUM(BlueprintType)
enum class ETakeRecorderState : uint8
{
	CountingDown,
	PreRecord,
	TickingAfterPre,
	Started,
	Stopped,
	Cancelled,
};

/**
 * Records one take: Initialize makes the take's level sequence (a copy of the base sequence, as a new asset under the
 * take folder the metadata's path names), then the recorder counts down, readies the sources, and from the following
 * engine frame records every frame into the sequence until Stop (or Cancel, which throws the take away). Only one
 * recorder records at a time.
 *
 * Events: OnRecordingInitialized (any recorder), then per recorder OnRecordingStarted, OnRecordingStopped and
 * OnRecordingFinished, or OnRecordingCancelled.
 */
UCLASS(BlueprintType)
class TAKERECORDER_API UTakeRecorder : public UObject
{
	GENERATED_BODY()

public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTakeRecordingInitialized, UTakeRecorder*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTakeRecordingStarted, UTakeRecorder*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTakeRecordingStopped, UTakeRecorder*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTakeRecordingFinished, UTakeRecorder*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnTakeRecordingCancelled, UTakeRecorder*);

	/** The recorder that is recording; null when none is. */
	static UTakeRecorder* GetActiveRecorder();
	/** A recorder was initialised and is about to record. */
	static FOnTakeRecordingInitialized& OnRecordingInitialized();

	/**
	 * Sets up a take: false, with the reason in OutError, when another recorder is active, there is no enabled source,
	 * or the take's sequence cannot be made (an invalid path, a folder outside the content roots). MetaData is copied
	 * into the take and stamped (time, frame rate, level); the take's sequence is announced to the asset registry.
	 */
	bool Initialize(ULevelSequence* LevelSequenceBase, UTakeRecorderSources* Sources, UTakeMetaData* MetaData, const FTakeRecorderParameters& InParameters, FText* OutError = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	ETakeRecorderState GetState() const { return State; }

	float GetCountdownSeconds() const { return CountdownSeconds; }

	/** The take's level sequence (the asset being recorded into). */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	ULevelSequence* GetSequence() const { return SequenceAsset; }

	/** Ends the take: the sources stop, the sequence gets its playback range, metadata and lock; a take that has not started yet is cancelled. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void Stop();

	/** Throws the take away: its sequence is removed. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void Cancel();

	FOnTakeRecordingStarted& OnRecordingStarted() { return OnRecordingStartedEvent; }
	FOnTakeRecordingStopped& OnRecordingStopped() { return OnRecordingStoppedEvent; }
	FOnTakeRecordingFinished& OnRecordingFinished() { return OnRecordingFinishedEvent; }
	FOnTakeRecordingCancelled& OnRecordingCancelled() { return OnRecordingCancelledEvent; }

private:
	friend class FTakeRecorderTicker;

	/** One engine frame of DeltaSeconds. */
	void InternalTick(float DeltaSeconds);
	void PreRecord();
	void Start();
	/** The recorder stops being active (it may be collected afterwards). */
	void Deactivate();
	ULevelSequence* CreateDestinationAsset(ULevelSequence* LevelSequenceBase, UTakeMetaData* MetaData, FText& OutError);

	UPROPERTY(Transient)
	ULevelSequence* SequenceAsset = nullptr;

	UPROPERTY(Transient)
	UTakeRecorderSources* RecordingSources = nullptr;

	UPROPERTY(Transient)
	UTakeMetaData* TakeMetaData = nullptr;

	FTakeRecorderParameters Parameters;
	ETakeRecorderState State = ETakeRecorderState::Stopped;
	float CountdownSeconds = 0.f;
	FTimecode TimecodeIn;
	FFrameNumber FirstFrame;
	/** The take's time at its last recorded frame (frames of the tick resolution). */
	FFrameTime CurrentFrameTime;

	FOnTakeRecordingStarted OnRecordingStartedEvent;
	FOnTakeRecordingStopped OnRecordingStoppedEvent;
	FOnTakeRecordingFinished OnRecordingFinishedEvent;
	FOnTakeRecordingCancelled OnRecordingCancelledEvent;
};
