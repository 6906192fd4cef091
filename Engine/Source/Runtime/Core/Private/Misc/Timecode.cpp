/*
 * Converts between timecode fields (hours, minutes, seconds, frames) and frame numbers, seconds or
 * time spans at a frame rate, in drop-frame or non-drop form. A timecode counts labels, not
 * frames: each second holds the rate rounded up, and drop-frame form skips the first labels of
 * every minute except each tenth. The seconds constructors and FromTimespan build on
 * FromFrameNumber, and ToTimespan builds on ToFrameNumber, so both directions share the same label
 * arithmetic. A console variable holds whether drop-frame is the default, and
 * IsDropFormatTimecodeSupported decides which rates allow it.
 */
#include "Misc/Timecode.h"
#include "HAL/IConsoleManager.h"

namespace
{
	// Read by UseDropFormatTimecodeByDefaultWhenSupported, where any nonzero value means true.
	TAutoConsoleVariable<int32> CVarUseDropFormatTimecodeByDefaultWhenSupported(
		TEXT("timecode.UseDropFormatTimecodeByDefaultWhenSupported"),
		1,
		TEXT("By default, should we generate a timecode in drop frame format when the frame rate does support it."),
		ECVF_Default);

	/** Whole frames in one labelled second: 30 for 29.97, 25 for 25. */
	int64 LabelledFramesPerSecond(const FFrameRate& InFrameRate)
	{
		// Zero marks an unusable rate, and both frame conversions check for it before dividing by
		// the result.
		if (!InFrameRate.IsValid() || InFrameRate.Numerator <= 0)
		{
			return 0;
		}
		// Example: 30000/1001 is about 29.97 and rounds up to 30 labels; 24/1 stays 24.
		return (int64)FMath::CeilToDouble(InFrameRate.AsDecimal());
	}

	/** Frame labels skipped at the start of each minute in drop-frame format. */
	int64 DroppedLabelsPerMinute(int64 FramesPerSecond)
	{
		// Example: 30 labels per second drops 2 per minute, and 59.94, rounded up to 60, drops 4.
		return FramesPerSecond <= 30 ? 2 : 4;
	}
}

FTimecode::FTimecode(double InSeconds, const FFrameRate& InFrameRate, bool InbDropFrame, bool InbRollover)
{
	*this = FromFrameNumber(InFrameRate.AsFrameNumber(InSeconds), InFrameRate, InbDropFrame);
	if (InbRollover)
	{
		// The labels of a day repeat: wrapping the hours wraps the frame count at one day of labels.
		Hours %= 24;
	}
}

// Delegates with the drop-frame choice that UseDropFormatTimecode makes for this rate.
FTimecode::FTimecode(double InSeconds, const FFrameRate& InFrameRate, bool InbRollover)
	: FTimecode(InSeconds, InFrameRate, UseDropFormatTimecode(InFrameRate), InbRollover)
{
}

FFrameNumber FTimecode::ToFrameNumber(const FFrameRate& InFrameRate) const
{
	const int64 FramesPerSecond = LabelledFramesPerSecond(InFrameRate);
	// On an unusable rate the ensure reports and frame 0 comes back, before any division by
	// FramesPerSecond.
	if (!ensureMsgf(FramesPerSecond > 0, TEXT("Timecode %s cannot become a frame number at the invalid frame rate %d/%d"), *ToString(), InFrameRate.Numerator, InFrameRate.Denominator))
	{
		return FFrameNumber(0);
	}
	const int64 FramesPerMinute = FramesPerSecond * 60;
	const int64 FramesPerHour = FramesPerMinute * 60;

	// A negative timecode is the mirror of its absolute fields.
	const bool bIsNegative = Hours < 0 || Minutes < 0 || Seconds < 0 || Frames < 0;
	const int64 AbsHours = FMath::Abs((int64)Hours);
	const int64 AbsMinutes = FMath::Abs((int64)Minutes);
	const int64 AbsSeconds = FMath::Abs((int64)Seconds);
	const int64 AbsFrames = FMath::Abs((int64)Frames);

	// Fields past their range carry into the next one: 00:00:61:00 is 00:01:01:00.
	int64 SafeSeconds = AbsSeconds + AbsFrames / FramesPerSecond;
	const int64 SafeFrames = AbsFrames % FramesPerSecond;
	int64 SafeMinutes = AbsMinutes + SafeSeconds / 60;
	SafeSeconds = SafeSeconds % 60;
	const int64 SafeHours = AbsHours + SafeMinutes / 60;
	SafeMinutes = SafeMinutes % 60;

	// Example at 30 fps non-drop, 01:02:03:04 gives 1*108000 + 2*1800 + 3*30 + 4 = 111694.
	int64 TotalFrames = SafeHours * FramesPerHour + SafeMinutes * FramesPerMinute + SafeSeconds * FramesPerSecond + SafeFrames;
	if (bDropFrameFormat)
	{
		// Every minute but each tenth skipped the first labels.
		const int64 TotalMinutes = 60 * SafeHours + SafeMinutes;
		// Example at 29.97 drop-frame, 00:10:00;00 has TotalMinutes 10, so 2*(10-1) = 18 labels
		// come off 18000, giving frame 17982.
		TotalFrames -= DroppedLabelsPerMinute(FramesPerSecond) * (TotalMinutes - TotalMinutes / 10);
	}
	// Clamped so the int32 cast cannot wrap; the sign is applied afterwards, so a negative
	// timecode gives the negative of its absolute frame count.
	TotalFrames = FMath::Clamp<int64>(TotalFrames, 0, MAX_int32);
	return FFrameNumber((int32)(bIsNegative ? -TotalFrames : TotalFrames));
}

FTimecode FTimecode::FromFrameNumber(const FFrameNumber& InFrameNumber, const FFrameRate& InFrameRate, bool InbDropFrame)
{
	const int64 FramesPerSecond = LabelledFramesPerSecond(InFrameRate);
	if (!ensureMsgf(FramesPerSecond > 0, TEXT("Frame %d cannot become a timecode at the invalid frame rate %d/%d"), InFrameNumber.Value, InFrameRate.Numerator, InFrameRate.Denominator))
	{
		return FTimecode();
	}
	const int64 FramesPerMinute = FramesPerSecond * 60;
	const int64 FramesPerHour = FramesPerMinute * 60;

	const bool bIsNegative = InFrameNumber.Value < 0;
	// Taken in int64, so the absolute value of the most negative int32 frame number still fits.
	int64 Label = FMath::Abs((int64)InFrameNumber.Value);

	if (InbDropFrame)
	{
		// Turn the frame count into a label count by adding back the labels skipped so far: all of them in
		// each whole ten minutes, then those of the minutes begun within the current ten.
		const int64 DroppedPerMinute = DroppedLabelsPerMinute(FramesPerSecond);
		// Example at 30 labels per second: a ten-minute block holds 18000 - 18 = 17982 frames, and
		// each dropped minute holds 1800 - 2 = 1798.
		const int64 FramesPerTenMinutes = FramesPerMinute * 10 - DroppedPerMinute * 9;
		const int64 FramesPerDroppedMinute = FramesPerMinute - DroppedPerMinute;
		const int64 TenMinuteBlocks = Label / FramesPerTenMinutes;
		const int64 FramesIntoBlock = Label % FramesPerTenMinutes;
		Label += DroppedPerMinute * 9 * TenMinuteBlocks;
		if (FramesIntoBlock > DroppedPerMinute)
		{
			// Example: frame 1800 at 29.97 drop-frame lies in block 0 with FramesIntoBlock 1800,
			// so 2*((1800-2)/1798) = 2 labels are added. That gives label 1802, shown as
			// 00:01:00;02, while frame 1799 stays 00:00:59;29.
			Label += DroppedPerMinute * ((FramesIntoBlock - DroppedPerMinute) / FramesPerDroppedMinute);
		}
	}

	const int32 Sign = bIsNegative ? -1 : 1;
	FTimecode Result;
	// Every field carries the sign, so a negative frame number yields fields that are all negative
	// or zero, which is the form ToFrameNumber and ToString read back.
	Result.Hours = Sign * (int32)(Label / FramesPerHour);
	Result.Minutes = Sign * (int32)((Label / FramesPerMinute) % 60);
	Result.Seconds = Sign * (int32)((Label / FramesPerSecond) % 60);
	Result.Frames = Sign * (int32)(Label % FramesPerSecond);
	Result.bDropFrameFormat = InbDropFrame;
	return Result;
}

FTimecode FTimecode::FromTimespan(const FTimespan& InTimespan, const FFrameRate& InFrameRate, bool InbDropFrame, bool InbRollover)
{
	return FTimecode(InTimespan.GetTotalSeconds(), InFrameRate, InbDropFrame, InbRollover);
}

FTimecode FTimecode::FromTimespan(const FTimespan& InTimespan, const FFrameRate& InFrameRate, bool InbRollover)
{
	return FTimecode(InTimespan.GetTotalSeconds(), InFrameRate, UseDropFormatTimecode(InFrameRate), InbRollover);
}

FTimespan FTimecode::ToTimespan(const FFrameRate& InFrameRate) const
{
	if (!InFrameRate.IsValid() || InFrameRate.Numerator <= 0)
	{
		ensureMsgf(false, TEXT("Timecode %s cannot become a time span at the invalid frame rate %d/%d"), *ToString(), InFrameRate.Numerator, InFrameRate.Denominator);
		return FTimespan::Zero();
	}
	const FFrameNumber FrameNumber = ToFrameNumber(InFrameRate);
	// The frame count is turned back into seconds at the same rate, so a drop-frame timecode gives
	// the time of its real frame count, not of its labels.
	return FTimespan::FromSeconds(InFrameRate.AsSeconds(FFrameTime(FrameNumber)));
}

bool FTimecode::IsDropFormatTimecodeSupported(const FFrameRate& InFrameRate)
{
	return InFrameRate.IsValid() && IsDropFormatTimecodeSupported(InFrameRate.AsDecimal());
}

bool FTimecode::IsDropFormatTimecodeSupported(const double InRate)
{
	// Only rates within 1e-8 of 30000/1001 or 60000/1001 qualify; 24000/1001, for one, does not.
	return FMath::IsNearlyEqual(InRate, 30000.0 / 1001.0, 1e-8) || FMath::IsNearlyEqual(InRate, 60000.0 / 1001.0, 1e-8);
}

bool FTimecode::UseDropFormatTimecodeByDefaultWhenSupported()
{
	return CVarUseDropFormatTimecodeByDefaultWhenSupported.GetValueOnAnyThread() != 0;
}

FString FTimecode::ToString(bool bForceSignDisplay) const
{
	// Any negative field makes the whole timecode negative, and the fields are then printed as
	// absolute values after a single sign.
	const bool bHasNegativeComponent = Hours < 0 || Minutes < 0 || Seconds < 0 || Frames < 0;
	const TCHAR* SignText = TEXT("");
	if (bHasNegativeComponent)
	{
		SignText = TEXT("- ");
	}
	else if (bForceSignDisplay)
	{
		SignText = TEXT("+ ");
	}
	if (bDropFrameFormat)
	{
		// Drop-frame form puts ';' before the frames, so the two forms can be told apart in text.
		return FString::Printf(TEXT("%s%02d:%02d:%02d;%02d"), SignText, FMath::Abs(Hours), FMath::Abs(Minutes), FMath::Abs(Seconds), FMath::Abs(Frames));
	}
	return FString::Printf(TEXT("%s%02d:%02d:%02d:%02d"), SignText, FMath::Abs(Hours), FMath::Abs(Minutes), FMath::Abs(Seconds), FMath::Abs(Frames));
}

FString LexToString(const FTimecode& InTimecode)
{
	return InTimecode.ToString();
}
