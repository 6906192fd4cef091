/*
 * Implements the video mode value. A default mode is 30 fps progressive, with no size and no
 * device mode chosen. Equality compares all four fields. The display name comes from the common
 * display mode lookup, or falls back to an invalid label.
 */
#include "MediaIOCoreDefinitions.h"

#include "MediaIOCoreCommonDisplayMode.h"

#define LOCTEXT_NAMESPACE "MediaIOCoreDefinitions"

FMediaIOMode::FMediaIOMode()
	: FrameRate(30, 1)
	, Resolution(0, 0)
	, Standard(EMediaIOStandardType::Progressive)
	, DeviceModeIdentifier(INDEX_NONE)
{
}

bool FMediaIOMode::operator==(const FMediaIOMode& Other) const
{
	return DeviceModeIdentifier == Other.DeviceModeIdentifier
		&& FrameRate == Other.FrameRate
		&& Resolution == Other.Resolution
		&& Standard == Other.Standard;
}

bool FMediaIOMode::IsValid() const
{
	return DeviceModeIdentifier != INDEX_NONE;
}

FText FMediaIOMode::GetModeName() const
{
	// A mode with a device identifier can still read as invalid if its size or rate is zero, for
	// example identifier 3 at 0x0.
	const bool bDescribable = Resolution.X > 0 && Resolution.Y > 0 && FrameRate.Numerator > 0 && FrameRate.Denominator > 0;
	if (!IsValid() || !bDescribable)
	{
		return LOCTEXT("InvalidMode", "<Invalid>");
	}
	return FMediaIOCommonDisplayModes::GetMediaIOCommonDisplayModeInfoName(Resolution.X, Resolution.Y, FrameRate, Standard);
}

#undef LOCTEXT_NAMESPACE
