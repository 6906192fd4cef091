#pragma once

#include "CoreMinimal.h"
#include "IMediaEventSink.h"
#include "UObject/Object.h"
#include "MediaPlayer.generated.h"

class FMediaPlayerFacade;
class UMediaSource;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMediaPlayerMediaEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpened, FString, OpenedUrl);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpenFailed, FString, FailedUrl);

/**
 * Plays a media source. The work is done by the player plug-in chosen for the source's URL, through the facade; the
 * player's events arrive on the game thread (native: OnMediaEvent and the facade's own; Blueprint: the assignable
 * events), its video frames reach every media texture set to this player.
 */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaPlayer : public UObject
{
	GENERATED_BODY()

public:
	UMediaPlayer();
	~UMediaPlayer() override;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPause() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPlaySource(UMediaSource* MediaSource);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPlayUrl(const FString& Url);

	/** Closes the media; MediaClosed follows on the next frame. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	void Close();

	/** The player plug-in in use; None while nothing is open. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	FName GetPlayerName() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	float GetRate() const;

	/** The URL of the open media; empty while nothing is open. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	FString GetUrl() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool HasError() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsClosed() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsLooping() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsPaused() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsPlaying() const;

	/** The player is opening the media: neither open nor failed yet. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsPreparing() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool IsReady() const;

	/**
	 * Starts opening the source. False when the source is null or invalid, or no player plug-in can open its URL;
	 * otherwise the outcome arrives later as OnMediaOpened or OnMediaOpenFailed.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenSource(UMediaSource* MediaSource);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenUrl(const FString& Url);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Pause();

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Play();

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetLooping(bool Looping);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetRate(float Rate);

	/** The facade that does the work; shared, as the media clock ticks it. */
	TSharedRef<FMediaPlayerFacade, ESPMode::ThreadSafe> GetPlayerFacade() const;

	DECLARE_EVENT_OneParam(UMediaPlayer, FOnMediaEvent, EMediaEvent /*Event*/)
	FOnMediaEvent& OnMediaEvent()
	{
		return MediaEvent;
	}

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaEvent OnEndReached;

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaEvent OnMediaClosed;

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaOpened OnMediaOpened;

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaOpenFailed OnMediaOpenFailed;

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaEvent OnPlaybackResumed;

	UPROPERTY(BlueprintAssignable, Category = "Media|Event")
	FOnMediaPlayerMediaEvent OnPlaybackSuspended;

	/** Start playing as soon as the media opened. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool PlayOnOpen = true;

#if WITH_EDITORONLY_DATA
	/** Close the media when a play-in-editor session ends (and pause it while the session pauses). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Editor")
	bool AffectedByPIEHandling = true;
#endif

	void PostInitProperties() override;
	void BeginDestroy() override;

protected:
	/** Loop the media when it ends. */
	UPROPERTY(BlueprintReadOnly, Category = "Playback")
	bool Loop = false;

private:
	void HandlePlayerMediaEvent(EMediaEvent Event);

	TSharedPtr<FMediaPlayerFacade, ESPMode::ThreadSafe> PlayerFacade;
	FOnMediaEvent MediaEvent;
};
