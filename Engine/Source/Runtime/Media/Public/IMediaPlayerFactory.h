#pragma once

#include "CoreMinimal.h"

class IMediaEventSink;
class IMediaOptions;
class IMediaPlayer;

/** Makes the players of one media player plug-in; registered with the Media module. */
class IMediaPlayerFactory
{
public:
	/** Whether this plug-in's players can open the URL; reasons it cannot go to OutErrors. */
	virtual bool CanPlayUrl(const FString& Url, const IMediaOptions* Options, TArray<FText>* OutWarnings, TArray<FText>* OutErrors) const = 0;
	virtual TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> CreatePlayer(IMediaEventSink& EventSink) = 0;
	virtual FText GetDisplayName() const = 0;
	virtual FName GetPlayerName() const = 0;
	/** The URL schemes the players open ("aja", "file", ...). */
	virtual const TArray<FString>& GetSupportedUriSchemes() const = 0;

	bool CanPlayUrl(const FString& Url, const IMediaOptions* Options) const
	{
		return CanPlayUrl(Url, Options, nullptr, nullptr);
	}

protected:
	virtual ~IMediaPlayerFactory() {}
};
