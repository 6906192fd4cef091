#include "MediaSource.h"
#include "BaseMediaSource.h"
#include "TimeSynchronizableMediaSource.h"

namespace TimeSynchronizableMedia
{
	const FName UseTimeSynchronizationOption(TEXT("UseTimeSynchronization"));
	const FName FrameDelay(TEXT("FrameDelay"));
	const FName TimeDelay(TEXT("TimeDelay"));
}

FString UMediaSource::GetUrl() const
{
	return FString();
}

bool UMediaSource::Validate() const
{
	return false;
}

FName UMediaSource::GetDesiredPlayerName() const
{
	return NAME_None;
}

bool UMediaSource::GetMediaOption(const FName& Key, bool DefaultValue) const
{
	return DefaultValue;
}

double UMediaSource::GetMediaOption(const FName& Key, double DefaultValue) const
{
	return DefaultValue;
}

int64 UMediaSource::GetMediaOption(const FName& Key, int64 DefaultValue) const
{
	return DefaultValue;
}

FString UMediaSource::GetMediaOption(const FName& Key, const FString& DefaultValue) const
{
	return DefaultValue;
}

FText UMediaSource::GetMediaOption(const FName& Key, const FText& DefaultValue) const
{
	return DefaultValue;
}

bool UMediaSource::HasMediaOption(const FName& Key) const
{
	return false;
}

FName UBaseMediaSource::GetDesiredPlayerName() const
{
	return PlayerName;
}

bool UTimeSynchronizableMediaSource::GetMediaOption(const FName& Key, bool DefaultValue) const
{
	if (Key == TimeSynchronizableMedia::UseTimeSynchronizationOption)
	{
		return bUseTimeSynchronization;
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

double UTimeSynchronizableMediaSource::GetMediaOption(const FName& Key, double DefaultValue) const
{
	if (Key == TimeSynchronizableMedia::TimeDelay)
	{
		return TimeDelay;
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

int64 UTimeSynchronizableMediaSource::GetMediaOption(const FName& Key, int64 DefaultValue) const
{
	if (Key == TimeSynchronizableMedia::FrameDelay)
	{
		return FrameDelay;
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

FString UTimeSynchronizableMediaSource::GetMediaOption(const FName& Key, const FString& DefaultValue) const
{
	return Super::GetMediaOption(Key, DefaultValue);
}

FText UTimeSynchronizableMediaSource::GetMediaOption(const FName& Key, const FText& DefaultValue) const
{
	return Super::GetMediaOption(Key, DefaultValue);
}

bool UTimeSynchronizableMediaSource::HasMediaOption(const FName& Key) const
{
	if (Key == TimeSynchronizableMedia::UseTimeSynchronizationOption || Key == TimeSynchronizableMedia::FrameDelay || Key == TimeSynchronizableMedia::TimeDelay)
	{
		return true;
	}
	return Super::HasMediaOption(Key);
}
