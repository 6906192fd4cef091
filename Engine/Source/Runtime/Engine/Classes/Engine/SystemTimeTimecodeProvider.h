#pragma once

#include "CoreMinimal.h"
#include "Engine/TimecodeProvider.h"
#include "SystemTimeTimecodeProvider.generated.h"

/**
 * The engine's timecode when nothing else provides one: the engine clock read at a frame rate. The engine clock is
 * FApp's current time, which the host starts at the time of day and advances by each frame's step, so the timecode
 * advances one frame per frame at a matching fixed frame rate, and starts again at 00:00:00:00 after 23:59:59, as a
 * sync generator's timecode does: at the drop-frame rates, whose day of labels is a few frames shorter than the
 * clock's, that is a few frames before the clock's midnight, and the next day's labels go on from there.
 */
UCLASS(config = Engine, EditInlineNew)
class ENGINE_API USystemTimeTimecodeProvider : public UTimecodeProvider
{
	GENERATED_BODY()

public:
	USystemTimeTimecodeProvider();

	/** The frame rate the timecode counts in. */
	UPROPERTY(EditAnywhere, Category = "Timecode")
	FFrameRate FrameRate;

	/** Whole frames only, without a subframe part. */
	UPROPERTY(EditAnywhere, Category = "Timecode")
	bool bGenerateFullFrame = true;

	UPROPERTY(EditAnywhere, Category = "Timecode")
	bool bUseHighPerformanceClock = true;

	void FetchAndUpdate() override;
	bool FetchTimecode(FQualifiedFrameTime& OutFrameTime) override;
	FQualifiedFrameTime GetQualifiedFrameTime() const override { return CurrentFrameTime; }
	ETimecodeProviderSynchronizationState GetSynchronizationState() const override { return State; }
	bool Initialize(UEngine* InEngine) override;
	void Shutdown(UEngine* InEngine) override;

	/**
	 * The frame time of an engine clock value (seconds from the midnight of the day the clock started on) at a frame
	 * rate, within a day of timecode, free of the rounding error of summed frame steps.
	 */
	STANDIN_TEST_HOOK static FQualifiedFrameTime GenerateFrameTime(double Seconds, const FFrameRate& Rate, bool bFullFrame);

private:
	FQualifiedFrameTime CurrentFrameTime;
	ETimecodeProviderSynchronizationState State = ETimecodeProviderSynchronizationState::Closed;
};
