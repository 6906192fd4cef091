#pragma once

#include "CoreMinimal.h"
#include "Misc/QualifiedFrameTime.h"
#include "Misc/Timecode.h"
#include "UObject/Object.h"
#include "TimecodeProvider.generated.h"

class UEngine;

/** Where a timecode provider stands with its source. */
UENUM()
enum class ETimecodeProviderSynchronizationState
{
	/** The provider is not connected. */
	Closed,
	/** The provider could not reach or read its source. */
	Error,
	/** The provider gives valid frame times. */
	Synchronized,
	/** The provider is connecting to its source. */
	Synchronizing,
};

/**
 * Gives the engine its timecode. The engine asks the provider every frame (FetchAndUpdate, then the delayed frame
 * time) and publishes the result through FApp::GetTimecode and FApp::GetTimecodeFrameRate, which is what other code
 * should read.
 */
UCLASS(Abstract)
class ENGINE_API UTimecodeProvider : public UObject
{
	GENERATED_BODY()

public:
	/** Frames subtracted from the frame time by GetDelayedQualifiedFrameTime and GetDelayedTimecode. */
	UPROPERTY(EditAnywhere, Category = "Timecode")
	float FrameDelay = 0.f;

	/** Reads the source and caches what it found; the engine calls it once a frame. */
	virtual void FetchAndUpdate() {}

	/** Reads the frame time from the source; false when the source gave none. */
	virtual bool FetchTimecode(FQualifiedFrameTime& OutFrameTime);

	/** The current frame time; valid while the state is Synchronized. */
	virtual FQualifiedFrameTime GetQualifiedFrameTime() const;

	/** The frame time with FrameDelay frames taken off. */
	FQualifiedFrameTime GetDelayedQualifiedFrameTime() const;

	FTimecode GetTimecode() const;
	FTimecode GetDelayedTimecode() const;
	FFrameRate GetFrameRate() const { return GetQualifiedFrameTime().Rate; }

	virtual ETimecodeProviderSynchronizationState GetSynchronizationState() const;

	/** Called when the provider becomes the engine's; false when it cannot run. */
	virtual bool Initialize(UEngine* InEngine);
	/** Called when the engine stops using the provider. */
	virtual void Shutdown(UEngine* InEngine);
};
