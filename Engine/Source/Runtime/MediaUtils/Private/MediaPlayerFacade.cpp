/*
 * Implements the facade that picks a player plug-in for a URL, owns the player that plug-in makes,
 * and relays the player's work to the game thread. Open closes what was open and picks a factory,
 * either by the desired name or by asking each factory in turn. It reuses the current player when
 * the factory's plug-in matches. Events the player reports from any thread are queued and
 * broadcast in TickInput. Video samples are pulled in TickFetch, their timecodes buffered, and the
 * samples copied to every live sink.
 */
#include "MediaPlayerFacade.h"
#include "IMediaControls.h"
#include "IMediaModule.h"
#include "IMediaOptions.h"
#include "IMediaPlayer.h"
#include "IMediaPlayerFactory.h"
#include "IMediaSamples.h"
#include "IMediaTextureSample.h"
#include "MediaUtilsLog.h"
#include "Modules/ModuleManager.h"

FMediaPlayerFacade::FMediaPlayerFacade()
{
}

FMediaPlayerFacade::~FMediaPlayerFacade()
{
	// The player reports into this facade: it goes first.
	if (Player.IsValid())
	{
		Player->Close();
		Player.Reset();
	}
}

// Compares pinned pointers, so adding the same queue twice keeps one entry and each sample reaches
// it once.
void FMediaPlayerFacade::AddVideoSampleSink(const TSharedRef<FMediaTextureSampleSink, ESPMode::ThreadSafe>& SampleSink)
{
	for (const TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>& Existing : VideoSampleSinks)
	{
		if (Existing.Pin() == SampleSink)
		{
			return;
		}
	}
	VideoSampleSinks.Add(SampleSink);
}

void FMediaPlayerFacade::RemoveVideoSampleSink(const TSharedRef<FMediaTextureSampleSink, ESPMode::ThreadSafe>& SampleSink)
{
	// Also drops entries whose queue has been destroyed, so each removal prunes the list.
	VideoSampleSinks.RemoveAll([&SampleSink](const TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>& Existing) { return !Existing.IsValid() || Existing.Pin() == SampleSink; });
}

// A desired name pins the choice to that plug-in with no fallback, and the facade's own name wins
// over the options' name. If the named plug-in cannot play the URL, the result is null. With no
// name, the first factory in the module's order that accepts the URL wins. Each factory asked may
// append its reasons to OutErrors.
IMediaPlayerFactory* FMediaPlayerFacade::FindFactory(const FString& Url, const IMediaOptions* Options, TArray<FText>* OutErrors) const
{
	IMediaModule* MediaModule = FModuleManager::LoadModulePtr<IMediaModule>(TEXT("Media"));
	if (!MediaModule)
	{
		UE_LOG(LogMediaUtils, Error, TEXT("The Media module is not available."));
		return nullptr;
	}
	FName PlayerName = DesiredPlayerName;
	if (PlayerName.IsNone() && Options)
	{
		PlayerName = Options->GetDesiredPlayerName();
	}
	if (!PlayerName.IsNone())
	{
		IMediaPlayerFactory* Factory = MediaModule->GetPlayerFactory(PlayerName);
		if (!Factory)
		{
			UE_LOG(LogMediaUtils, Error, TEXT("The desired media player plug-in '%s' is not available."), *PlayerName.ToString());
		}
		return Factory && Factory->CanPlayUrl(Url, Options, nullptr, OutErrors) ? Factory : nullptr;
	}
	for (IMediaPlayerFactory* Factory : MediaModule->GetPlayerFactories())
	{
		if (Factory->CanPlayUrl(Url, Options, nullptr, OutErrors))
		{
			return Factory;
		}
	}
	return nullptr;
}

bool FMediaPlayerFacade::CanPlayUrl(const FString& Url, const IMediaOptions* Options) const
{
	return FindFactory(Url, Options, nullptr) != nullptr;
}

void FMediaPlayerFacade::Close()
{
	// The player is closed but kept, so a later Open on the same plug-in can reuse it. Events
	// already queued are still broadcast on the next TickInput.
	if (Player.IsValid())
	{
		Player->Close();
	}
	CurrentUrl.Empty();
	// The buffered timecodes belong to the closed media. The sinks are flushed so a texture does
	// not go on showing its frames.
	BufferedVideoFrames.Reset();
	for (const TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>& Weak : VideoSampleSinks)
	{
		if (TSharedPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe> Sink = Weak.Pin())
		{
			Sink->RequestFlush();
		}
	}
}

FName FMediaPlayerFacade::GetPlayerName() const
{
	return Player.IsValid() ? Player->GetPlayerName() : NAME_None;
}

// Each query here and below has a neutral answer when no player exists yet: rate 0, time zero,
// None, and false for every state test except IsClosed.
float FMediaPlayerFacade::GetRate() const
{
	return Player.IsValid() ? Player->GetControls().GetRate() : 0.f;
}

FTimespan FMediaPlayerFacade::GetTime() const
{
	return Player.IsValid() ? Player->GetControls().GetTime() : FTimespan::Zero();
}

bool FMediaPlayerFacade::HasError() const
{
	return Player.IsValid() && Player->GetControls().GetState() == EMediaState::Error;
}

bool FMediaPlayerFacade::IsLooping() const
{
	return Player.IsValid() && Player->GetControls().IsLooping();
}

bool FMediaPlayerFacade::IsPaused() const
{
	return Player.IsValid() && Player->GetControls().GetState() == EMediaState::Paused;
}

bool FMediaPlayerFacade::IsPlaying() const
{
	return Player.IsValid() && Player->GetControls().GetState() == EMediaState::Playing;
}

bool FMediaPlayerFacade::IsPreparing() const
{
	return Player.IsValid() && Player->GetControls().GetState() == EMediaState::Preparing;
}

bool FMediaPlayerFacade::IsReady() const
{
	if (!Player.IsValid())
	{
		return false;
	}
	const EMediaState State = Player->GetControls().GetState();
	// Ready means any state past opening, such as Playing or Paused. A closed, failed or
	// still-preparing player is not ready.
	return State != EMediaState::Closed && State != EMediaState::Error && State != EMediaState::Preparing;
}

bool FMediaPlayerFacade::IsClosed() const
{
	return !Player.IsValid() || Player->GetControls().GetState() == EMediaState::Closed;
}

bool FMediaPlayerFacade::Open(const FString& Url, const IMediaOptions* Options)
{
	// Closing first means a failed or empty Open still leaves the facade closed with no URL.
	Close();
	if (Url.IsEmpty())
	{
		return false;
	}
	TArray<FText> Errors;
	IMediaPlayerFactory* Factory = FindFactory(Url, Options, &Errors);
	if (!Factory)
	{
		FString Reasons;
		for (const FText& Error : Errors)
		{
			Reasons += FString::Printf(TEXT(" %s"), *Error.ToString());
		}
		UE_LOG(LogMediaUtils, Error, TEXT("Cannot play %s: no enabled media player plug-in supports it.%s"), *Url, *Reasons);
		return false;
	}
	// A player of another plug-in is replaced; one of the same plug-in is opened again.
	if (!Player.IsValid() || Player->GetPlayerName() != Factory->GetPlayerName())
	{
		if (Player.IsValid())
		{
			Player->Close();
		}
		// The facade is handed to the new player as its event sink; this is how the player's
		// events reach ReceiveMediaEvent.
		Player = Factory->CreatePlayer(*this);
	}
	if (!Player.IsValid())
	{
		UE_LOG(LogMediaUtils, Error, TEXT("The media player plug-in '%s' could not make a player for %s."), *Factory->GetPlayerName().ToString(), *Url);
		return false;
	}
	// Success only means opening started. CurrentUrl is set only after it, so GetUrl stays empty
	// after any failure.
	if (!Player->Open(Url, Options))
	{
		return false;
	}
	CurrentUrl = Url;
	return true;
}

bool FMediaPlayerFacade::SetLooping(bool Looping)
{
	return Player.IsValid() && Player->GetControls().SetLooping(Looping);
}

bool FMediaPlayerFacade::SetRate(float Rate)
{
	return Player.IsValid() && Player->GetControls().SetRate(Rate);
}

void FMediaPlayerFacade::ReceiveMediaEvent(EMediaEvent Event)
{
	// May run on the player's threads. The multi-producer queue lets them enqueue while only the
	// ticking thread dequeues.
	QueuedEvents.Enqueue(Event);
}

void FMediaPlayerFacade::ProcessEvent(EMediaEvent Event)
{
	MediaEvent.Broadcast(Event);
}

void FMediaPlayerFacade::TickInput(FTimespan DeltaTime, FTimespan Timecode)
{
	if (Player.IsValid())
	{
		// The player ticks before the queue is drained, so events it raises during this tick are
		// broadcast in the same tick, in the order reported.
		Player->TickInput(DeltaTime, Timecode);
	}
	EMediaEvent Event;
	while (QueuedEvents.Dequeue(Event))
	{
		ProcessEvent(Event);
	}
}

void FMediaPlayerFacade::TickFetch(FTimespan DeltaTime, FTimespan Timecode)
{
	if (!Player.IsValid())
	{
		return;
	}
	Player->TickFetch(DeltaTime, Timecode);
	TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe> Sample;
	// Drains every sample the player has ready. Each valid sample is recorded for its timecode,
	// then shared with every sink still alive.
	while (Player->GetSamples().FetchVideo(Sample))
	{
		if (!Sample.IsValid())
		{
			continue;
		}
		BufferVideoFrame(*Sample);
		for (const TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>& Weak : VideoSampleSinks)
		{
			if (TSharedPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe> Sink = Weak.Pin())
			{
				Sink->Enqueue(Sample.ToSharedRef());
			}
		}
	}
	// Sinks destroyed since they were added are pruned after the loop, not during it, so the array
	// is not changed while iterated.
	VideoSampleSinks.RemoveAll([](const TWeakPtr<FMediaTextureSampleSink, ESPMode::ThreadSafe>& Existing) { return !Existing.IsValid(); });
}

namespace MediaPlayerFacade
{
	/** The rate of samples of this duration: whole frames a second, or an NTSC rate (30000/1001 and the like). */
	FFrameRate RateOfDuration(FTimespan Duration)
	{
		// A zero or negative duration cannot give a rate, so a default-constructed rate is
		// returned.
		if (Duration.GetTicks() <= 0)
		{
			return FFrameRate();
		}
		// NTSC test: the rate times 1001 must lie within 1 of a multiple of 1000, while the rate
		// itself is over 0.01 from a whole number. A 333667-tick duration gives about 29.97; times
		// 1001 that is about 29999.97, close to 30000, so the result is 30000/1001. A 400000-tick
		// duration gives exactly 25, which fails the second test.
		const double FramesPerSecond = (double)ETimespan::TicksPerSecond / (double)Duration.GetTicks();
		const double NtscNumerator = FramesPerSecond * 1001.0;
		const double RoundedNtsc = FMath::RoundToDouble(NtscNumerator / 1000.0) * 1000.0;
		if (FMath::Abs(NtscNumerator - RoundedNtsc) < 1.0 && FMath::Abs(FramesPerSecond - FMath::RoundToDouble(FramesPerSecond)) > 0.01)
		{
			return FFrameRate((int32)RoundedNtsc, 1001);
		}
		// Rounds to whole frames, but at least 1: a 4-second sample gives 0.25, which rounds to 0
		// and is raised to 1.
		return FFrameRate(FMath::Max(1, (int32)FMath::RoundToDouble(FramesPerSecond)), 1);
	}
}

void FMediaPlayerFacade::BufferVideoFrame(const IMediaTextureSample& Sample)
{
	const TOptional<FTimecode> Timecode = Sample.GetTimecode();
	const FFrameRate Rate = MediaPlayerFacade::RateOfDuration(Sample.GetDuration());
	// A sample with no timecode, or whose duration gives no valid rate, leaves the buffer
	// unchanged.
	if (!Timecode.IsSet() || !Rate.IsValid())
	{
		return;
	}
	// All buffered frame numbers share one rate. A change, for example from 25/1 to 30000/1001,
	// empties the buffer instead of mixing rates.
	if (Rate != BufferedVideoRate)
	{
		BufferedVideoFrames.Reset();
		BufferedVideoRate = Rate;
	}
	if (BufferedVideoFrames.Num() >= MaxBufferedVideoFrames)
	{
		BufferedVideoFrames.RemoveAt(0);
	}
	BufferedVideoFrames.Add(Timecode->ToFrameNumber(Rate));
}

bool FMediaPlayerFacade::GetBufferedVideoFrames(FFrameNumber& OutOldest, FFrameNumber& OutNewest, FFrameRate& OutRate) const
{
	if (BufferedVideoFrames.Num() == 0)
	{
		return false;
	}
	OutOldest = BufferedVideoFrames[0];
	OutNewest = BufferedVideoFrames[0];
	// Scans for the minimum and maximum instead of taking the first and last entries, so timecodes
	// that arrive out of order still give the true range.
	for (const FFrameNumber& Frame : BufferedVideoFrames)
	{
		OutOldest = FMath::Min(OutOldest, Frame);
		OutNewest = FMath::Max(OutNewest, Frame);
	}
	OutRate = BufferedVideoRate;
	return true;
}
