#pragma once

#include "CoreMinimal.h"
#include "TakeRecorderSource.h"
#include "UObject/SoftObjectPtr.h"
#include "TakeRecorderActorSource.generated.h"

class AActor;
class UMovieScene3DTransformSection;
class UTakeRecorderSources;

/** How an actor source binds its actor in the take. */
UENUM(BlueprintType)
enum class ETakeRecorderActorRecordType : uint8
{
	/** The take takes over the level's actor while it plays. */
	Possessable,
	/** The take keeps a copy of the actor and makes it while it plays. */
	Spawnable,
	/** As the project's settings say (spawnable unless they record to possessables). */
	ProjectDefault,
};

/**
 * Records an actor of the level: a binding for it in the take (by default a spawnable holding a copy of the actor,
 * named with its label) and a transform track keyed on every frame of the take with the actor's location, rotation
 * and scale. During play in the editor it records the play world's counterpart of the actor. A camera (an actor with
 * a camera component) also gets the take's camera cut when the take has none.
 */
UCLASS(BlueprintType)
class TAKERECORDERSOURCES_API UTakeRecorderActorSource : public UTakeRecorderSource
{
	GENERATED_BODY()

public:
	/** The actor to record (an actor of the editor's level). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor Source")
	TSoftObjectPtr<AActor> Target;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor Source")
	ETakeRecorderActorRecordType RecordType = ETakeRecorderActorRecordType::ProjectDefault;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor Source")
	bool bReduceKeys = true;

	/** A source recording InActor, added to the list (or the one that records it already). */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static UTakeRecorderSource* AddSourceForActor(AActor* InActor, UTakeRecorderSources* InSourcesList);

	/** Removes the sources recording InActor from the list. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void RemoveActorFromSources(AActor* InActor, UTakeRecorderSources* InSourcesList);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static AActor* GetSourceActor(UTakeRecorderSource* InSource);

	void SetSourceActor(TSoftObjectPtr<AActor> InTarget) { Target = InTarget; }

	TArray<UTakeRecorderSource*> PreRecording(ULevelSequence* InSequence, FMovieSceneSequenceID InSequenceID, ULevelSequence* InMasterSequence, FManifestSerializer* InManifestSerializer) override;
	void StartRecording(const FTimecode& InSectionStartTimecode, const FFrameNumber& InSectionFirstFrame, ULevelSequence* InSequence) override;
	void TickRecording(const FQualifiedFrameTime& CurrentSequenceTime) override;
	void StopRecording(ULevelSequence* InSequence) override;
	TArray<UTakeRecorderSource*> PostRecording(ULevelSequence* InSequence, ULevelSequence* InMasterSequence, const bool bCancelled) override;
	void FinalizeRecording() override;
	FText GetDisplayText() const override;
	FText GetCategoryText() const override;

	/** The binding of the recorded actor in the take under way (or last recorded). */
	FGuid GetRecordedActorGuid() const { return RecordedGuid; }

private:
	/** The actor recorded: the play world's counterpart of Target during play in the editor. */
	AActor* ResolveTargetActor() const;

	/** The actor being recorded; weak, as it may be destroyed during the take. */
	TWeakObjectPtr<AActor> RecordedActor;

	UPROPERTY(Transient)
	UMovieScene3DTransformSection* TransformSection = nullptr;

	FGuid RecordedGuid;
	FFrameNumber FirstFrame;
	FFrameNumber LastKeyFrame;
	bool bHasKeys = false;
	bool bIsCamera = false;
	/** The last recorded rotation, to keep angles continuous from key to key. */
	FVector LastEuler = FVector::ZeroVector;
};
