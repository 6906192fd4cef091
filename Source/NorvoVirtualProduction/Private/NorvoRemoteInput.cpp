#include "NorvoRemoteInput.h"

namespace
{
	template <typename CharType>
	bool IsNestedAtMost(const CharType* Text, int32 Length, int32 MaxDepth)
	{
		int32 Depth = 0;
		bool bInString = false;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			const CharType Char = Text[Index];
			if (bInString)
			{
				if (Char == '\\')
				{
					// The escaped character is never the string's end.
					++Index;
				}
				else if (Char == '"')
				{
					bInString = false;
				}
			}
			else if (Char == '"')
			{
				bInString = true;
			}
			else if (Char == '{' || Char == '[')
			{
				if (++Depth > MaxDepth)
				{
					return false;
				}
			}
			else if ((Char == '}' || Char == ']') && Depth > 0)
			{
				// A stray closing bracket makes the text no JSON; it must not make room for deeper nesting after it.
				--Depth;
			}
		}
		return true;
	}
}

bool NorvoRemoteInput::IsJsonWithinDepth(const FString& Text, int32 MaxDepth)
{
	return IsNestedAtMost(*Text, Text.Len(), MaxDepth);
}

bool NorvoRemoteInput::IsJsonWithinDepth(const ANSICHAR* Text, int32 Length, int32 MaxDepth)
{
	return IsNestedAtMost(Text, Length, MaxDepth);
}

bool NorvoRemoteInput::IsTimecodeOfADay(const FTimecode& Timecode)
{
	// In 64 bits: the magnitude of the lowest 32-bit number is no 32-bit number.
	return FMath::Abs((int64)Timecode.Hours) < 24 && FMath::Abs((int64)Timecode.Minutes) < 60 && FMath::Abs((int64)Timecode.Seconds) < 60 && FMath::Abs((int64)Timecode.Frames) < 1000;
}

FString NorvoRemoteInput::ForLog(const FString& Text, int32 MaxLength)
{
	const FString Escaped = Text.Left(MaxLength).ReplaceCharWithEscapedChar();
	// A NUL would end the log's line where it stands: it is shown as the escape a caller sends it as.
	FString Shown;
	Shown.Reserve(Escaped.Len());
	for (int32 Index = 0; Index < Escaped.Len(); ++Index)
	{
		if (Escaped[Index] == 0)
		{
			Shown += TEXT("\\u0000");
		}
		else
		{
			Shown.AppendChar(Escaped[Index]);
		}
	}
	if (Text.Len() > MaxLength)
	{
		Shown += FString::Printf(TEXT("... (%d characters)"), Text.Len());
	}
	return Shown;
}

FString NorvoRemoteInput::TimecodeForLog(const FTimecode& Timecode)
{
	return FString::Printf(TEXT("%d:%d:%d:%d"), Timecode.Hours, Timecode.Minutes, Timecode.Seconds, Timecode.Frames);
}
