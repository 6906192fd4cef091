#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "TakeRecorderSources.generated.h"

class FManifestSerializer;
class ULevelSequence;
class UTakeRecorderSource;

/**
 * The sources of a take, kept as metadata of the take's level sequence (ULevelSequence::FindMetaData). While a take
 * records, the list drives its enabled sources through the take and keeps the take's time: frames of the sequence's
 * tick resolution from the take's first frame, advanced by the engine's frame times.
 */
UCLASS(BlueprintType, Blueprintable)
class TAKESCORE_API UTakeRecorderSources : public UObject
{
	GENERATED_BODY()

public:
	/** A new source of that class at the end of the list. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder", meta = (DeterminesOutputType = "InSourceType"))
	UTakeRecorderSource* AddSource(TSubclassOf<UTakeRecorderSource> InSourceType);

	template <typename SourceType>
	SourceType* AddSource()
	{
		return static_cast<SourceType*>(AddSource(SourceType::StaticClass()));
	}

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	void RemoveSource(UTakeRecorderSource* InSource);

	TArrayView<UTakeRecorderSource* const> GetSources() const { return TArrayView<UTakeRecorderSource* const>(Sources); }

	UFUNCTION(BlueprintPure, DisplayName = "Get Sources (Copy)", Category = "Take Recorder")
	TArray<UTakeRecorderSource*> GetSourcesCopy() const { return Sources; }

	/** Changes with every change of the list. */
	uint32 GetSourcesSerialNumber() const { return SourcesSerialNumber; }
	FDelegateHandle BindSourcesChanged(const FSimpleDelegate& Handler) { return OnSourcesChangedEvent.Add(Handler); }
	void UnbindSourcesChanged(FDelegateHandle Handle) { OnSourcesChangedEvent.Remove(Handle); }

	// The take's course, as the Take Recorder runs it.

	void PreRecording(ULevelSequence* InSequence, FManifestSerializer* InManifestSerializer);
	/** The take starts at InSectionFirstFrame (frames of the sequence's tick resolution). */
	void StartRecording(ULevelSequence* InSequence, const FTimecode& InSectionStartTimecode, FFrameNumber InSectionFirstFrame);
	/** Advances the take's time by DeltaTime and records a frame there; the take's time afterwards. */
	FFrameTime TickRecording(ULevelSequence* InSequence, float DeltaTime);
	void StopRecording(ULevelSequence* InSequence, const bool bCancelled);

	/** The take's time at its last recorded frame. */
	FFrameTime GetCurrentFrameTime() const { return CurrentFrameTime; }

private:
	void SourcesChanged();

	UPROPERTY(Instanced)
	TArray<UTakeRecorderSource*> Sources;

	/** The sources recording the take under way (enabled ones, and what they brought along). */
	UPROPERTY(Transient)
	TArray<UTakeRecorderSource*> RecordingSources;

	uint32 SourcesSerialNumber = 0;
	FSimpleMulticastDelegate OnSourcesChangedEvent;
	FFrameNumber FirstFrame;
	double ElapsedSeconds = 0.0;
	FFrameTime CurrentFrameTime;
};
