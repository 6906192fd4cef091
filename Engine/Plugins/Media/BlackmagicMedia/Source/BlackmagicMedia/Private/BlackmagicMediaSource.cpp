#include "BlackmagicMediaSource.h"
#include "BlackmagicMediaLog.h"
#include "MediaIOCoreDefinitionsOptions.h"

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

bool UBlackmagicMediaSource::GetMediaOption(const FName& Key, bool DefaultValue) const
{
	if (Key == FMediaIOCoreMediaOption::SRGBInput)
	{
		return bIsSRGBInput;
	}
	if (Key == FMediaIOCoreMediaOption::LogDropFrame)
	{
		return bLogDropFrame;
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

int64 UBlackmagicMediaSource::GetMediaOption(const FName& Key, int64 DefaultValue) const
{
	const FMediaIOMode& Mode = MediaConfiguration.MediaMode;
	if (Key == FMediaIOCoreMediaOption::FrameRateNumerator)
	{
		return Mode.FrameRate.Numerator;
	}
	if (Key == FMediaIOCoreMediaOption::FrameRateDenominator)
	{
		return Mode.FrameRate.Denominator;
	}
	if (Key == FMediaIOCoreMediaOption::ResolutionWidth)
	{
		return Mode.Resolution.X;
	}
	if (Key == FMediaIOCoreMediaOption::ResolutionHeight)
	{
		return Mode.Resolution.Y;
	}
	if (Key == FMediaIOCoreMediaOption::TimecodeFormat)
	{
		return (int64)TimecodeFormat;
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

FString UBlackmagicMediaSource::GetMediaOption(const FName& Key, const FString& DefaultValue) const
{
	if (Key == FMediaIOCoreMediaOption::VideoModeName)
	{
		return MediaConfiguration.MediaMode.GetModeName().ToString();
	}
	return Super::GetMediaOption(Key, DefaultValue);
}

bool UBlackmagicMediaSource::HasMediaOption(const FName& Key) const
{
	if (Key == FMediaIOCoreMediaOption::SRGBInput || Key == FMediaIOCoreMediaOption::LogDropFrame || Key == FMediaIOCoreMediaOption::FrameRateNumerator
		|| Key == FMediaIOCoreMediaOption::FrameRateDenominator || Key == FMediaIOCoreMediaOption::ResolutionWidth || Key == FMediaIOCoreMediaOption::ResolutionHeight
		|| Key == FMediaIOCoreMediaOption::TimecodeFormat || Key == FMediaIOCoreMediaOption::VideoModeName)
	{
		return true;
	}
	return Super::HasMediaOption(Key);
}
