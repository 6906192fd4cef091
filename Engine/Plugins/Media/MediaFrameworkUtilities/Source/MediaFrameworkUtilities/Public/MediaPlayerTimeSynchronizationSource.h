#pragma once

#include "CoreMinimal.h"
#include "TimeSynchronizationSource.h"
#include "MediaPlayerTimeSynchronizationSource.generated.h"

class UMediaSource;
class UMediaTexture;

/** A video input as a source of the timecode synchronizer: the media player behind MediaTexture plays MediaSource. */
UCLASS(EditInlineNew)
class MEDIAFRAMEWORKUTILITIES_API UMediaPlayerTimeSynchronizationSource : public UTimeSynchronizationSource
{
	GENERATED_BODY()

public:
	/** Media source asset of this input. */
	UPROPERTY(EditAnywhere, Category = "Player")
	UMediaSource* MediaSource = nullptr;

	/** Texture linked to the media player. */
	UPROPERTY(EditAnywhere, Category = "Player")
	UMediaTexture* MediaTexture = nullptr;

	virtual FFrameTime GetNewestSampleTime() const override;
	virtual FFrameTime GetOldestSampleTime() const override;
	virtual FFrameRate GetFrameRate() const override;
	/** Ready while the texture's player plays. */
	virtual bool IsReady() const override;
	virtual bool Open(const FTimeSynchronizationOpenData& OpenData) override;
	virtual void Close() override;
	virtual FString GetDisplayName() const override;
};
