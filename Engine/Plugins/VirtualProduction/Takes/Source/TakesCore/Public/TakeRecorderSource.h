#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSequenceID.h"
#include "UObject/Object.h"
#include "TakeRecorderSource.generated.h"

class FManifestSerializer;
class ULevelSequence;
class UTakeRecorderSources;

/**
 * Something the Take Recorder records: an actor, a microphone, the level's state. While a take records, the recorder
 * calls PreRecording, then StartRecording with the take's first frame, TickRecording every frame with the take's
 * time, StopRecording, PostRecording and FinalizeRecording. A source writes what it records into the take's level
 * sequence. Sources start each take afresh: the same source object records take after take.
 */
UCLASS(Abstract, BlueprintType, Blueprintable)
class TAKESCORE_API UTakeRecorderSource : public UObject
{
	GENERATED_BODY()

public:
	/** Whether the source records in the next take. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Source")
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Source")
	FColor TrackTint = FColor(255, 255, 255);

	UPROPERTY()
	int32 TakeNumber = 0;

	/** Readies the source for a take of InSequence; returns further sources it brings along (none by default). */
	virtual TArray<UTakeRecorderSource*> PreRecording(ULevelSequence* InSequence, FMovieSceneSequenceID InSequenceID, ULevelSequence* InMasterSequence, FManifestSerializer* InManifestSerializer)
	{
		return TArray<UTakeRecorderSource*>();
	}

	/** The take starts: InSectionFirstFrame (at the sequence's tick resolution) is its first frame. */
	virtual void StartRecording(const FTimecode& InSectionStartTimecode, const FFrameNumber& InSectionFirstFrame, ULevelSequence* InSequence) {}

	/** One frame of the take, at CurrentSequenceTime. */
	virtual void TickRecording(const FQualifiedFrameTime& CurrentSequenceTime) {}

	virtual void StopRecording(ULevelSequence* InSequence) {}

	/** After the take stopped (or was cancelled): the source tidies what it wrote. */
	virtual TArray<UTakeRecorderSource*> PostRecording(ULevelSequence* InSequence, ULevelSequence* InMasterSequence, const bool bCancelled)
	{
		return TArray<UTakeRecorderSource*>();
	}

	virtual void FinalizeRecording() {}

	virtual FText GetDisplayText() const { return FText::FromString(GetName()); }
	virtual FText GetCategoryText() const { return FText::GetEmpty(); }
	virtual FText GetDescriptionText() const { return FText::GetEmpty(); }
	virtual bool SupportsSubscenes() const { return true; }
	virtual bool CanAddSource(UTakeRecorderSources* InSources) const { return true; }
};
