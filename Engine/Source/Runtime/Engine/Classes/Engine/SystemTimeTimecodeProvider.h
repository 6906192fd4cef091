#pragma once

#include "CoreMinimal.h"
#include "Engine/TimecodeProvider.h"
#include "SystemTimeTimecodeProvider.generated.h"

/**
 * The engine's timecode when nothing else provides one: the engine clock read at a frame rate. The engine clock is
 * FApp's current time, which the host starts at the time of day and advances by each frame's step, so the timecode
 * advances one frame per frame at a matching fixed frame rate, and starts again at 00:00:00:00 at midnight as the time
 * of day does.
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

	/** The frame time of an engine clock value (its time of day) at a frame rate, free of the rounding error of summed frame steps. */
	STANDIN_TEST_HOOK static FQualifiedFrameTime GenerateFrameTime(double Seconds, const FFrameRate& Rate, bool bFullFrame);

private:
	FQualifiedFrameTime CurrentFrameTime;
	ETimecodeProviderSynchronizationState State = ETimecodeProviderSynchronizationState::Closed;
};
