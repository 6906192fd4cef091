#include "MediaPlayer.h"
#include "IMediaClockSink.h"
#include "IMediaModule.h"
#include "MediaAssetsLog.h"
#include "MediaPlayerFacade.h"
#include "MediaSource.h"
#include "Modules/ModuleManager.h"

UMediaPlayer::UMediaPlayer()
	: PlayerFacade(MakeShareable(new FMediaPlayerFacade()))
{
	PlayerFacade->OnMediaEvent().AddUObject(this, &UMediaPlayer::HandlePlayerMediaEvent);
}

UMediaPlayer::~UMediaPlayer()
{
	if (PlayerFacade.IsValid())
	{
		PlayerFacade->OnMediaEvent().RemoveAll(this);
	}
}

void UMediaPlayer::PostInitProperties()
{
	Super::PostInitProperties();
	// The media clock ticks the facade of every player but the class default object's.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		if (IMediaModule* MediaModule = FModuleManager::LoadModulePtr<IMediaModule>(TEXT("Media")))
		{
			MediaModule->GetClock().AddSink(PlayerFacade.ToSharedRef());
		}
	}
}

void UMediaPlayer::BeginDestroy()
{
	if (PlayerFacade.IsValid())
	{
		PlayerFacade->Close();
	}
	Super::BeginDestroy();
}

TSharedRef<FMediaPlayerFacade, ESPMode::ThreadSafe> UMediaPlayer::GetPlayerFacade() const
{
	return PlayerFacade.ToSharedRef();
}

bool UMediaPlayer::CanPause() const
{
	return PlayerFacade->IsPlaying();
}

bool UMediaPlayer::CanPlaySource(UMediaSource* MediaSource)
{
	return MediaSource && MediaSource->Validate() && PlayerFacade->CanPlayUrl(MediaSource->GetUrl(), MediaSource);
}

bool UMediaPlayer::CanPlayUrl(const FString& Url)
{
	return !Url.IsEmpty() && PlayerFacade->CanPlayUrl(Url, nullptr);
}

void UMediaPlayer::Close()
{
	PlayerFacade->Close();
}

FName UMediaPlayer::GetPlayerName() const
{
	return PlayerFacade->GetPlayerName();
}

float UMediaPlayer::GetRate() const
{
	return PlayerFacade->GetRate();
}

FString UMediaPlayer::GetUrl() const
{
	return PlayerFacade->GetUrl();
}

bool UMediaPlayer::HasError() const
{
	return PlayerFacade->HasError();
}

bool UMediaPlayer::IsClosed() const
{
	return PlayerFacade->IsClosed();
}

bool UMediaPlayer::IsLooping() const
{
	return PlayerFacade->IsLooping();
}

bool UMediaPlayer::IsPaused() const
{
	return PlayerFacade->IsPaused();
}

bool UMediaPlayer::IsPlaying() const
{
	return PlayerFacade->IsPlaying();
}

bool UMediaPlayer::IsPreparing() const
{
	return PlayerFacade->IsPreparing();
}

bool UMediaPlayer::IsReady() const
{
	return PlayerFacade->IsReady();
}

bool UMediaPlayer::OpenSource(UMediaSource* MediaSource)
{
	if (!MediaSource)
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: no media source to open."), *GetName());
		return false;
	}
	if (!MediaSource->Validate())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: the media source %s is not valid and cannot be opened."), *GetName(), *MediaSource->GetPathName());
		return false;
	}
	const FString Url = MediaSource->GetUrl();
	if (Url.IsEmpty())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: the media source %s has no URL."), *GetName(), *MediaSource->GetPathName());
		return false;
	}
	PlayerFacade->DesiredPlayerName = MediaSource->GetDesiredPlayerName();
	if (!PlayerFacade->Open(Url, MediaSource))
	{
		return false;
	}
	PlayerFacade->SetLooping(Loop);
	return true;
}

bool UMediaPlayer::OpenUrl(const FString& Url)
{
	PlayerFacade->DesiredPlayerName = NAME_None;
	return PlayerFacade->Open(Url, nullptr);
}

bool UMediaPlayer::Pause()
{
	return PlayerFacade->SetRate(0.f);
}

bool UMediaPlayer::Play()
{
	return PlayerFacade->SetRate(1.f);
}

bool UMediaPlayer::SetLooping(bool Looping)
{
	Loop = Looping;
	return PlayerFacade->SetLooping(Looping);
}

bool UMediaPlayer::SetRate(float Rate)
{
	return PlayerFacade->SetRate(Rate);
}

void UMediaPlayer::HandlePlayerMediaEvent(EMediaEvent Event)
{
	MediaEvent.Broadcast(Event);
	switch (Event)
	{
	case EMediaEvent::MediaClosed:
		OnMediaClosed.Broadcast();
		break;
	case EMediaEvent::MediaOpened:
		if (PlayOnOpen)
		{
			Play();
		}
		OnMediaOpened.Broadcast(PlayerFacade->GetUrl());
		break;
	case EMediaEvent::MediaOpenFailed:
		OnMediaOpenFailed.Broadcast(PlayerFacade->GetUrl());
		break;
	case EMediaEvent::PlaybackEndReached:
		OnEndReached.Broadcast();
		break;
	case EMediaEvent::PlaybackResumed:
		OnPlaybackResumed.Broadcast();
		break;
	case EMediaEvent::PlaybackSuspended:
		OnPlaybackSuspended.Broadcast();
		break;
	default:
		break;
	}
}
