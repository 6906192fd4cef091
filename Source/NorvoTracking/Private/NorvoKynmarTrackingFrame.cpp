#include "NorvoKynmarTrackingFrame.h"

namespace NorvoKynmarTrackingFrame
{
	/** Frames are short lines; anything longer is not a Kynmar's. */
	constexpr int32 MaxFrameSize = 1024;

	bool ParseInteger(const FString& Text, int32 Min, int32 Max, int32& OutValue)
	{
		if (Text.IsEmpty() || Text.Len() > 10)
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
		const int64 Value = FCString::Strtoi64(*Text, nullptr, 10);
		if (Value < Min || Value > Max)
		{
			return false;
		}
		OutValue = (int32)Value;
		return true;
	}

	/** A decimal number with an optional sign, fraction and exponent; nothing else, and finite. */
	bool ParseNumber(const FString& Text, float& OutValue)
	{
		int32 Index = 0;
		auto Digits = [&Text, &Index]()
		{
			const int32 Start = Index;
			while (Index < Text.Len() && Text[Index] >= TEXT('0') && Text[Index] <= TEXT('9'))
			{
				++Index;
			}
			return Index - Start;
		};
		if (Index < Text.Len() && (Text[Index] == TEXT('-') || Text[Index] == TEXT('+')))
		{
			++Index;
		}
		int32 Mantissa = Digits();
		if (Index < Text.Len() && Text[Index] == TEXT('.'))
		{
			++Index;
			Mantissa += Digits();
		}
		if (Mantissa == 0)
		{
			return false;
		}
		if (Index < Text.Len() && (Text[Index] == TEXT('e') || Text[Index] == TEXT('E')))
		{
			++Index;
			if (Index < Text.Len() && (Text[Index] == TEXT('-') || Text[Index] == TEXT('+')))
			{
				++Index;
			}
			if (Digits() == 0)
			{
				return false;
			}
		}
		if (Index != Text.Len())
		{
			return false;
		}
		const double Value = FCString::Atod(*Text);
		if (!FMath::IsFinite(Value) || FMath::Abs(Value) > 3.0e38)
		{
			return false;
		}
		OutValue = (float)Value;
		return true;
	}
}

bool FNorvoKynmarTrackingFrame::Parse(const uint8* Data, int32 Size, FNorvoKynmarTrackingFrame& OutFrame, FString& OutError)
{
	using namespace NorvoKynmarTrackingFrame;
	if (!Data || Size <= 0 || Size > MaxFrameSize)
	{
		OutError = FString::Printf(TEXT("a frame of %d bytes"), Size);
		return false;
	}
	FString Line;
	for (int32 Index = 0; Index < Size; ++Index)
	{
		const uint8 Byte = Data[Index];
		if (Byte == '\n' && Index == Size - 1)
		{
			break;
		}
		if (Byte < 0x20 || Byte > 0x7E)
		{
			OutError = FString::Printf(TEXT("byte %d is not text"), Index);
			return false;
		}
		Line.AppendChar((TCHAR)Byte);
	}

	TArray<FString> Fields;
	Line.ParseIntoArray(Fields, TEXT(" "), false);
	if (Fields.Num() != 14 || Fields[0] != TEXT("KYNMAR-TRACKING") || Fields[1] != TEXT("1"))
	{
		OutError = TEXT("not a Kynmar tracking frame of version 1 with 14 fields");
		return false;
	}

	FNorvoKynmarTrackingFrame Parsed;
	Parsed.HardwareId = Fields[2];
	int32 Status = 0;
	if (Parsed.HardwareId.IsEmpty() || !ParseInteger(Fields[3], 0, 15, Status))
	{
		OutError = TEXT("no hardware id or a status outside 0 to 15");
		return false;
	}
	Parsed.Frame.TrackingStatus = (ENorvoTrackingStatus)Status;

	TArray<FString> TimecodeFields;
	Fields[4].ParseIntoArray(TimecodeFields, TEXT(":"), false);
	int32 Hours = 0;
	int32 Minutes = 0;
	int32 Seconds = 0;
	int32 Frames = 0;
	if (TimecodeFields.Num() != 4 || !ParseInteger(TimecodeFields[0], 0, 23, Hours) || !ParseInteger(TimecodeFields[1], 0, 59, Minutes)
		|| !ParseInteger(TimecodeFields[2], 0, 59, Seconds) || !ParseInteger(TimecodeFields[3], 0, 119, Frames))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a timecode"), *Fields[4]);
		return false;
	}
	Parsed.Timecode = FTimecode(Hours, Minutes, Seconds, Frames, false);

	float Values[6];
	for (int32 Index = 0; Index < 6; ++Index)
	{
		if (!ParseNumber(Fields[5 + Index], Values[Index]))
		{
			OutError = FString::Printf(TEXT("\"%s\" is not a number"), *Fields[5 + Index]);
			return false;
		}
	}
	Parsed.Frame.Transform = FTransform(FRotator(Values[3], Values[4], Values[5]), FVector(Values[0], Values[1], Values[2]));

	int32 HasLens = 0;
	if (!ParseInteger(Fields[11], 0, 1, HasLens) || !ParseNumber(Fields[12], Parsed.Frame.FxVirtualCam) || !ParseNumber(Fields[13], Parsed.Frame.FxDistorted)
		|| Parsed.Frame.FxVirtualCam <= 0.0f || Parsed.Frame.FxDistorted <= 0.0f)
	{
		OutError = TEXT("no lens flag or lens values that are not positive numbers");
		return false;
	}
	Parsed.Frame.bHasLensData = HasLens == 1;
	OutFrame = MoveTemp(Parsed);
	return true;
}
