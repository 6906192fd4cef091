#include "StandInCaptureCardMedia.h"
#include "MediaIOCoreDefinitionsOptions.h"

TOptional<bool> FStandInCaptureCardSourceOptions::GetBool(const FName& Key) const
{
	if (Key == FMediaIOCoreMediaOption::SRGBInput)
	{
		return bIsSRGBInput;
	}
	if (Key == FMediaIOCoreMediaOption::LogDropFrame)
	{
		return bLogDropFrame;
	}
	return TOptional<bool>();
}

TOptional<int64> FStandInCaptureCardSourceOptions::GetInt(const FName& Key) const
{
	const FMediaIOMode& Mode = Configuration.MediaMode;
	if (Key == FMediaIOCoreMediaOption::FrameRateNumerator)
	{
		return (int64)Mode.FrameRate.Numerator;
	}
	if (Key == FMediaIOCoreMediaOption::FrameRateDenominator)
	{
		return (int64)Mode.FrameRate.Denominator;
	}
	if (Key == FMediaIOCoreMediaOption::ResolutionWidth)
	{
		return (int64)Mode.Resolution.X;
	}
	if (Key == FMediaIOCoreMediaOption::ResolutionHeight)
	{
		return (int64)Mode.Resolution.Y;
	}
	if (Key == FMediaIOCoreMediaOption::TimecodeFormat)
	{
		return (int64)TimecodeFormat;
	}
	return TOptional<int64>();
}

TOptional<FString> FStandInCaptureCardSourceOptions::GetString(const FName& Key) const
{
	if (Key == FMediaIOCoreMediaOption::VideoModeName)
	{
		return Configuration.MediaMode.GetModeName().ToString();
	}
	return TOptional<FString>();
}

bool FStandInCaptureCardSourceOptions::Has(const FName& Key)
{
	return Key == FMediaIOCoreMediaOption::SRGBInput || Key == FMediaIOCoreMediaOption::LogDropFrame || Key == FMediaIOCoreMediaOption::FrameRateNumerator
		|| Key == FMediaIOCoreMediaOption::FrameRateDenominator || Key == FMediaIOCoreMediaOption::ResolutionWidth || Key == FMediaIOCoreMediaOption::ResolutionHeight
		|| Key == FMediaIOCoreMediaOption::TimecodeFormat || Key == FMediaIOCoreMediaOption::VideoModeName;
}

FString GetStandInCaptureCardOutputFailure(const FMediaIOOutputConfiguration& Configuration, const FString& OutputName)
{
	if (Configuration.IsValid())
	{
		return FString();
	}
	return FString::Printf(TEXT("the configuration of %s is not valid (it names no device, port or mode)."), *OutputName);
}
