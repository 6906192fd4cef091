#pragma once

#include "CoreMinimal.h"
#include "BaseMediaSource.h"
#include "TimeSynchronizableMediaSource.generated.h"

/** Options a time-synchronisable source hands its player. */
namespace TimeSynchronizableMedia
{
	MEDIAASSETS_API extern const FName UseTimeSynchronizationOption;
	MEDIAASSETS_API extern const FName FrameDelay;
	MEDIAASSETS_API extern const FName TimeDelay;
}

/** A media source whose frames can be matched to the engine's timecode. */
UCLASS(Abstract)
class MEDIAASSETS_API UTimeSynchronizableMediaSource : public UBaseMediaSource
{
	GENERATED_BODY()

public:
	/** Play the frame whose timecode matches the engine's, rather than the newest. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Synchronization", meta = (DisplayName = "Synchronize with Engine's Timecode"))
	bool bUseTimeSynchronization = false;

	/** With time synchronisation: how many frames behind the engine's timecode to play. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Synchronization", meta = (ClampMin = "0", UIMin = "0"))
	int32 FrameDelay = 0;

	/** Without time synchronisation: how far behind the newest frame to play, in seconds. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Synchronization", meta = (ClampMin = "0.0", UIMin = "0.0"))
	double TimeDelay = 0.0;

	bool GetMediaOption(const FName& Key, bool DefaultValue) const override;
	double GetMediaOption(const FName& Key, double DefaultValue) const override;
	int64 GetMediaOption(const FName& Key, int64 DefaultValue) const override;
	FString GetMediaOption(const FName& Key, const FString& DefaultValue) const override;
	FText GetMediaOption(const FName& Key, const FText& DefaultValue) const override;
	bool HasMediaOption(const FName& Key) const override;
};
