#pragma once

#include "CoreMinimal.h"
#include "Misc/FrameRate.h"
#include "Misc/FrameTime.h"
#include "Misc/Optional.h"
#include "UObject/Object.h"
#include "TimeSynchronizationSource.generated.h"

/** What a source is told when synchronization opens it: the synchronizer's rate and where frame times roll over. */
struct FTimeSynchronizationOpenData
{
	FFrameRate SynchronizationFrameRate;
	/** The frame, at the synchronizer's rate, where times roll over to 0; unset without rollover. */
	TOptional<FFrameTime> RolloverFrame;
};

/** What a source is told when synchronization is reached: the frame, at the synchronizer's rate, to start from. */
struct FTimeSynchronizationStartData
{
	FFrameTime StartFrame;
};

/**
 * A source of timed samples (video frames, tracking frames) that a timecode synchronizer lines up with the others.
 * Sample times are frame times at the source's own rate.
 */
UCLASS(Abstract)
class TIMEMANAGEMENT_API UTimeSynchronizationSource : public UObject
{
	GENERATED_BODY()

public:
	/** Whether the synchronizer waits for this source; a source that is not used is still opened and watched. */
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	bool bUseForSynchronization = false;

	/** Frames added to the source's sample times, to correct a source that reports its samples early or late. */
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	int32 FrameOffset = 0;

	/** The time of the newest sample the source holds, at its own rate. */
	virtual FFrameTime GetNewestSampleTime() const { return FFrameTime(); }
	/** The time of the oldest sample the source holds, at its own rate. */
	virtual FFrameTime GetOldestSampleTime() const { return FFrameTime(); }
	virtual FFrameRate GetFrameRate() const { return FFrameRate(); }
	/** Whether the source has samples the synchronizer can use. */
	virtual bool IsReady() const { return false; }
	/** Synchronization begins: the source starts buffering. False when it cannot take part. */
	virtual bool Open(const FTimeSynchronizationOpenData& OpenData) { return false; }
	/** Synchronization was reached at StartData's frame. */
	virtual void Start(const FTimeSynchronizationStartData& StartData) {}
	/** Synchronization ended. */
	virtual void Close() {}
	/** The source's name in messages and panels. */
	virtual FString GetDisplayName() const { return GetName(); }

	/** FrameTime moved by Offset frames, wrapped into [0, RolloverModulus) when there is one. */
	static FFrameTime AddOffsetWithRolloverModulus(const FFrameTime& FrameTime, int32 Offset, const TOptional<FFrameTime>& RolloverModulus);
};
