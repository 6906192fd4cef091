/*
 * Checks the frame and segment options of a render by hand, counting in 64 bits so that a value
 * beyond 32 bits is refused rather than wrapped.
 */
#include "RenderNode/NorvoRenderNodeOptions.h"

#include "Misc/CString.h"

bool NorvoRenderNodeOptions::ParseFrameNumber(const FString& Text, int32& OutValue)
{
	int32 Index = 0;
	while (Index < Text.Len() && FChar::IsWhitespace(Text[Index]))
	{
		++Index;
	}
	bool bNegative = false;
	if (Index < Text.Len() && (Text[Index] == TEXT('+') || Text[Index] == TEXT('-')))
	{
		bNegative = Text[Index] == TEXT('-');
		++Index;
	}
	const int32 FirstDigit = Index;
	int64 Value = 0;
	while (Index < Text.Len() && Text[Index] >= TEXT('0') && Text[Index] <= TEXT('9'))
	{
		Value = Value * 10 + (Text[Index] - TEXT('0'));
		// The bound MAX_int32 + 1 lets -2147483648 through and stops long runs of digits before
		// int64 could overflow; 2147483648 without a sign is refused once the sign is applied.
		if (Value > (int64)MAX_int32 + 1)
		{
			return false;
		}
		++Index;
	}
	// No digits at all, or anything after them such as a trailing blank, fails.
	if (Index == FirstDigit || Index != Text.Len())
	{
		return false;
	}
	Value = bNegative ? -Value : Value;
	if (Value > MAX_int32 || Value < MIN_int32)
	{
		return false;
	}
	OutValue = (int32)Value;
	return true;
}

bool NorvoRenderNodeOptions::OffsetFrame(int32 Offset, int32 Frame, int32& OutFrame)
{
	// Example: offset 2147483000 plus frame 1000 exceeds MAX_int32 and gives false.
	const int64 Sum = (int64)Offset + (int64)Frame;
	if (Sum > MAX_int32 || Sum < MIN_int32)
	{
		return false;
	}
	OutFrame = (int32)Sum;
	return true;
}

bool NorvoRenderNodeOptions::IsSegmentNumber(const FString& Text)
{
	if (Text.IsEmpty())
	{
		return false;
	}
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (Text[Index] < TEXT('0') || Text[Index] > TEXT('9'))
		{
			return false;
		}
	}
	return true;
}

FString NorvoRenderNodeOptions::PadSegment(const FString& Segment)
{
	FString Padded = Segment;
	// Example: "7" becomes "0007".
	while (Padded.Len() < 4)
	{
		Padded = TEXT("0") + Padded;
	}
	return Padded;
}
