#pragma once

#include "CoreMinimal.h"

/** Options a media source hands to the player that opens it, looked up by key. */
class IMediaOptions
{
public:
	/** The player plug-in the source wants; None lets the media framework choose by the URL. */
	virtual FName GetDesiredPlayerName() const = 0;
	virtual bool GetMediaOption(const FName& Key, bool DefaultValue) const = 0;
	virtual double GetMediaOption(const FName& Key, double DefaultValue) const = 0;
	virtual int64 GetMediaOption(const FName& Key, int64 DefaultValue) const = 0;
	virtual FString GetMediaOption(const FName& Key, const FString& DefaultValue) const = 0;
	virtual FText GetMediaOption(const FName& Key, const FText& DefaultValue) const = 0;
	virtual bool HasMediaOption(const FName& Key) const = 0;

protected:
	virtual ~IMediaOptions() {}
};
