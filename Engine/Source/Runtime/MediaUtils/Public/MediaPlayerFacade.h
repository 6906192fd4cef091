#pragma once

#include "CoreMinimal.h"
#include "Containers/Queue.h"
#include "IMediaClockSink.h"
#include "IMediaEventSink.h"
#include "MediaSampleQueue.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameRate.h"

class IMediaOptions;
class IMediaPlayer;
class IMediaPlayerFactory;

/**
 * What a media player asset plays through: it picks the player plug-in for a URL, owns the plug-in's player, turns
 * the player's events (reported from any thread) into game-thread events, and hands the player's video samples to
 * the textures that show them. The media clock ticks it once it was opened.
 */
class MEDIAUTILS_API FMediaPlayerFacade : public IMediaClockSink, protected IMediaEventSink
{
public:
	FMediaPlayerFacade();
	~FMediaPlayerFacade() override;
	FMediaPlayerFacade(const FMediaPlayerFacade&) = delete;
	FMediaPlayerFacade& operator=(const FMediaPlayerFacade&) = delete;

	/** The player plug-in to use; None chooses by URL. */
	FName DesiredPlayerName;

	/** The texture's queue receives every video sample from now on; held weakly. */
	void AddVideoSampleSink(const TSharedRef<FMediaTextureSampleSink, ESPMode::ThreadSafe>& SampleSink);
	void RemoveVideoSampleSink(const TSharedRef<FMediaTextureSampleSink, ESPMode::ThreadSafe>& SampleSink);

	bool CanPlayUrl(const FString& Url, const IMediaOptions* Options) const;
	/** Closes the player; its MediaClosed event arrives on the next frame. */
	void Close();
	FName GetPlayerName() const;
	float GetRate() const;
	FTimespan GetTime() const;
	FString GetUrl() const { return CurrentUrl; }
	TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> GetPlayer() const { return Player; }
	bool HasError() const;
	bool IsLooping() const;
	bool IsPaused() const;
	bool IsPlaying() const;
	bool IsPreparing() const;
	bool IsReady() const;
	bool IsClosed() const;
	/**
	 * Closes what is open and starts opening the URL on the plug-in chosen for it. True when the plug-in started
	 * opening; the outcome arrives as MediaOpened or MediaOpenFailed on a later frame.
	 */
	bool Open(const FString& Url, const IMediaOptions* Options);
	bool SetLooping(bool Looping);
	bool SetRate(float Rate);

	/**
	 * The timecodes of the last video samples fetched (a card's frame buffer holds as many), their oldest and newest
	 * as frame numbers at the rate the samples come at. False until a sample with a timecode was fetched.
	 */
	bool GetBufferedVideoFrames(FFrameNumber& OutOldest, FFrameNumber& OutNewest, FFrameRate& OutRate) const;

	DECLARE_EVENT_OneParam(FMediaPlayerFacade, FOnMediaEvent, EMediaEvent /*Event*/)
	/** The player's events, on the game thread, in the order the player reported them. */
	FOnMediaEvent& OnMediaEvent()
	{
		return MediaEvent;
	}

	// IMediaClockSink
	void TickInput(FTimespan DeltaTime, FTimespan Timecode) override;
	void TickFetch(FTimespan DeltaTime, FTimespan Timecode) override;

protected:
	// IMediaEventSink
	void ReceiveMediaEvent(EMediaEvent Event) override;

private:
	IMediaPlayerFactory* FindFactory(const FString& Url, const IMediaOptions* Options, TArray<FText>* OutErrors) const;
	void ProcessEvent(EMediaEvent Event);

	TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> Player;
	FString CurrentUrl;
	FOnMediaEvent MediaEvent;
	TQueue<EMediaEvent, EQueueMode::Mpsc> QueuedEvents;
	TArray<TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>> VideoSampleSinks;

	/** How many fetched samples' timecodes are kept: the frame buffer of a capture card's input. */
	static constexpr int32 MaxBufferedVideoFrames = 8;
	/** The frame numbers of the last fetched samples that carried a timecode, oldest first, at BufferedVideoRate. */
	TArray<FFrameNumber> BufferedVideoFrames;
	FFrameRate BufferedVideoRate;
	void BufferVideoFrame(const IMediaTextureSample& Sample);
};
