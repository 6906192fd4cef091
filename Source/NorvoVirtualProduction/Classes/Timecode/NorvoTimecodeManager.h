#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Misc/FrameRate.h"
#include "Misc/Timecode.h"
#include "NorvoStatus.h"
#include "Timecode/NorvoTimecodeTypes.h"
#include "UObject/Object.h"
#include "NorvoTimecodeManager.generated.h"

class UNorvoKynmar;
class UNorvoTimecodeManagerSaveGame;
class UTimecodeSynchronizer;
class UTimeSynchronizableMediaSource;
enum class ETimecodeSynchronizationEvent;

/**
 * Lines the engine's timecode up with the stage's sources (the active camera's video inputs and the tracked cameras'
 * LiveLink subjects) through the engine's timecode synchronizer. Keeps one record per source for the Timecode Manager
 * panel, which chooses the sources that take part and the master, and remembers those choices in a save game.
 */
UCLASS(Transient, BlueprintType)
class NORVOVIRTUALPRODUCTION_API UNorvoTimecodeManager : public UObject
{
	GENERATED_BODY()

public:
	UNorvoTimecodeManager();

	/** Singleton access. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Timecode Manager", Keywords = "Norvo Timecode Manager"))
	static UNorvoTimecodeManager* Get();

	/** Whether timecode synchronization is possible in this project; OutMessage says why not. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool CanTimecodeSync(FString& OutMessage);

	/** Rebuilds the synchronizer's sources from the video inputs and the tracked cameras. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void RefreshSynchronizerSources();

	/**
	 * Rebuilds the sources when they no longer stand for the inputs there are now. A session brings the video inputs,
	 * the cameras' subjects and the devices in any order, and not every arrival is announced: a camera of a saved map
	 * holds its subject from the start, and the video input comes up after the editor has opened. The manager's status
	 * refresh calls this.
	 */
	void RefreshSynchronizerSourcesIfInputsChanged();

	/** Registers the one listener; false for null, the same listener again, or an object without the interface. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool RegisterDelegate(UObject* InDelegate);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool StartSynchronization();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool StopSynchronization();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	ENorvoTimecodeSynchronizationState GetSynchronizationState() const { return SynchronizationState; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	UTimecodeSynchronizer* GetTimecodeSynchronizer() const { return TimecodeSynchronizer; }

	/** The synchronizer's frame rate in frames per second; -1 without a synchronizer. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	float GetSynchronizerFrameRateAsDecimal() const;

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetMasterSourceIndex() const;

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetMasterSourceName();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetMasterSourceIndex(int32 SourceIndex);

	/** Picks the master from the sources used for synchronization, preferring a video source. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void UpdateMasterSourceIndex();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetUseForSynchronization(const FGuid& Guid, bool& Enabled);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetUseForSynchronization(const FGuid& Guid, bool Enabled);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetMediaSourceName(const FGuid& Guid, FString& OutMediaSourceName);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetMediaSourceFrameDelay(const FGuid& Guid, int32& OutDelay);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetMediaSourceFrameDelay(const FGuid& Guid, int32 InDelay);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetMediaSourceSynchronizeWithEnginesTimecode(const FGuid& Guid, bool& OutSynchronizeWithEnginesTimecode);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetMinMaxTimecode(const FGuid& Guid, FTimecode& Min, FTimecode& Max);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void GetSourceStatus(const FGuid& Guid, FNorvoStatus& OutStatus);

	/** The overall synchronization status, shown by the manager's sync light. */
	FNorvoStatus GetStatus();

	/** The engine's current timecode and its rate; safe from any thread. */
	static FTimecode GetLatestTimecode();
	static FFrameRate GetLatestFrameRate();

	/** The kept state of a source; a missing one reads as not used, no frame delay. */
	FNorvoSourceState LoadSourceState(const FString& SourceKey);
	void SaveSourceState(const FGuid& Guid);

	/** A copy of the source records, in the synchronizer's order. */
	TArray<FNorvoSynchronizationSourceData> GetSourcesData() const;

private:
	bool CreateTimecodeSynchronizer();
	void OnSynchronizationEvent(ETimecodeSynchronizationEvent Event);
	void OnKynmarsChanged();
	/** Keeps the device list and follows each device's subject. */
	void TakeKynmars();
	void OnKynmarSubjectNameChanged(UNorvoKynmar* Kynmar);
	void PostRefresh();

	/** A subject of the tracked cameras, and the names of the cameras that follow it. */
	struct FLiveLinkInput
	{
		FLiveLinkSubjectName SubjectName;
		FString OwnerName;
	};
	TArray<FLiveLinkInput> CollectLiveLinkInputs() const;

	void AddVideoSources();
	void AddLiveLinkSources();
	/** Whether the records were made from the inputs there are now (the video inputs, the subjects and their devices). */
	bool AreVideoSourcesCurrent();
	bool AreLiveLinkSourcesCurrent();
	UNorvoKynmar* FindKynmarForSubject(FName SubjectName) const;

	/** The record with Guid; null when none has it. Call with the lock held. */
	const FNorvoSynchronizationSourceData* FindRecord(const FGuid& Guid) const;
	UTimeSynchronizableMediaSource* GetTimeSynchronizableMediaSource(const FGuid& Guid) const;
	/** The key a source's state is kept under; empty when it has none. */
	FString GetSourceKey(const FNorvoSynchronizationSourceData& Record);
	bool ReadSourceState(const FNorvoSynchronizationSourceData& Record, FNorvoSourceState& OutState);
	UNorvoTimecodeManagerSaveGame* CreateSaveGameFromRecords();
	/** The frames a source holds; false when it holds none with a timecode. */
	bool GetSampleRange(const FNorvoSynchronizationSourceData& Record, int32& OutOldest, int32& OutNewest) const;

	void SendMasterChanged(int32 OldIndex, int32 NewIndex);
	void SendSynchronizationEvent();
	void SendSourcesChanged();

	UPROPERTY()
	UTimecodeSynchronizer* TimecodeSynchronizer = nullptr;

	UPROPERTY()
	TArray<UNorvoKynmar*> Kynmars;

	UPROPERTY()
	UObject* Delegate = nullptr;

	UPROPERTY()
	TArray<FNorvoSynchronizationSourceData> SourcesData;

	/** Guards SourcesData; re-entrant, so per-source calls may run while it is held. */
	mutable FCriticalSection SourcesLock;
	int32 MasterSourceIndex = INDEX_NONE;
	ENorvoTimecodeSynchronizationState SynchronizationState = ENorvoTimecodeSynchronizationState::Undefined;
	bool bSubscribedToKynmarsChanged = false;
	bool bSubscribedToSynchronizer = false;
};
