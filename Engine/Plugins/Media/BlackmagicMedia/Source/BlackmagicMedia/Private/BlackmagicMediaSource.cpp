#include "BlackmagicMediaSource.h"
#include "BlackmagicMediaLog.h"
#include "StandInCaptureCardMedia.h"

UBlackmagicMediaSource::UBlackmagicMediaSource()
{
}

FString UBlackmagicMediaSource::GetUrl() const
{
	return MediaConfiguration.MediaConnection.ToUrl();
}

bool UBlackmagicMediaSource::Validate() const
{
	if (!MediaConfiguration.IsValid())
	{
		UE_LOG(LogBlackmagicMedia, Warning, TEXT("The configuration of %s is not valid (it names no device, port or mode)."), *GetName());
		return false;
	}
	return true;
}

FStandInCaptureCardSourceOptions UBlackmagicMediaSource::GetCardOptions() const
{
	return FStandInCaptureCardSourceOptions{MediaConfiguration, TimecodeFormat, bIsSRGBInput, bLogDropFrame};
}

bool UBlackmagicMediaSource::GetMediaOption(const FName& Key, bool DefaultValue) const
{
	const TOptional<bool> Value = GetCardOptions().GetBool(Key);
	return Value.IsSet() ? Value.GetValue() : Super::GetMediaOption(Key, DefaultValue);
}

int64 UBlackmagicMediaSource::GetMediaOption(const FName& Key, int64 DefaultValue) const
{
	const TOptional<int64> Value = GetCardOptions().GetInt(Key);
	return Value.IsSet() ? Value.GetValue() : Super::GetMediaOption(Key, DefaultValue);
}

FString UBlackmagicMediaSource::GetMediaOption(const FName& Key, const FString& DefaultValue) const
{
	const TOptional<FString> Value = GetCardOptions().GetString(Key);
	return Value.IsSet() ? Value.GetValue() : Super::GetMediaOption(Key, DefaultValue);
}

bool UBlackmagicMediaSource::HasMediaOption(const FName& Key) const
{
	return FStandInCaptureCardSourceOptions::Has(Key) || Super::HasMediaOption(Key);
}
