#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "NorvoAudioDemodComponent.generated.h"

/**
 * Recovers a signal carried on an audio track (the studio's timecode, say) frame by frame while its actor plays.
 * The plugin only derives from it; the decoding itself belongs to the tracking companion.
 */
UCLASS(ClassGroup = (Norvo), Blueprintable, meta = (BlueprintSpawnableComponent))
class NORVOTRACKING_API UNorvoAudioDemodComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UNorvoAudioDemodComponent();

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	/** Frames ticked since play began. */
	int64 GetFramesProcessed() const { return FramesProcessed; }

protected:
	void BeginPlay() override;

private:
	int64 FramesProcessed = 0;
};
