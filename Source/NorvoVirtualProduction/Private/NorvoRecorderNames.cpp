#include "NorvoRecorder.h"

#include "Misc/DateTime.h"
#include "NorvoFileNameText.h"

// The texts a take's names are made of: its slate, take number, date and start timecode, each in a form that every
// package, object and file name the take gets can hold.

namespace
{
	/**
	 * The longest file named after a take is a camera's metadata text file while it is written: "<camera>_<slate>_<take>
	 * _<hh-mm-ss-ff>[_<n>].txt" under the engine's temporary name for it (".<32 hex digits>.tmp" more). A name holds at
	 * most 255 bytes on Linux (UTF-8) and 255 characters on Windows, whose paths end at 260 characters, the project's
	 * folder among them. 64 bytes of slate and 64 of camera, with the take's own parts, stay below 220: room on Linux,
	 * and on Windows for a project in a folder of usual depth (the engine checks a package's cooked path against the
	 * same limit).
	 */
	constexpr int32 MaxSlateBytesInNames = 64;

	/** What a name carries after its slate at most: "_" and a take number, then "_" and the number a name taken gets. */
	constexpr int32 MaxTakeSuffixBytes = 1 + 11 + 1 + 10;

	bool IsRefusedInNames(TCHAR Char)
	{
		return FCString::Strchr(INVALID_LONGPACKAGE_CHARACTERS, Char) || FCString::Strchr(INVALID_OBJECTNAME_CHARACTERS, Char);
	}
}

FString UNorvoRecorder::GetTakeName(int32 TakeNumber)
{
	return TakeNumber >= 10 ? FString::FromInt(TakeNumber) : TEXT("0") + FString::FromInt(TakeNumber);
}

FString UNorvoRecorder::SafeNameString(const FString& Text)
{
	// The Take Recorder puts the slate into the take's package path as it is: a "/" would file the take in a folder of
	// the slate's first part, a character a package name cannot hold stops the take from starting, and one an object
	// name cannot hold makes a name that an object path cannot carry. The file-name characters are among them, and so
	// are control characters and a half of a character (a lone surrogate), which no file name can be written with.
	FString Safe = NorvoFileNameText::ReplaceUnwritable(Text, TEXT('_'));
	for (TCHAR& Char : Safe.GetCharArray())
	{
		if (Char != TEXT('\0') && IsRefusedInNames(Char))
		{
			Char = TEXT('_');
		}
	}
	return Safe;
}

FString UNorvoRecorder::SafeSlateString(const FString& Slate)
{
	return NorvoFileNameText::CutToUtf8Bytes(SafeNameString(Slate), MaxSlateBytesInNames);
}

FString UNorvoRecorder::SafeTakeNameString(const FString& TakeName)
{
	return NorvoFileNameText::CutToUtf8Bytes(SafeNameString(TakeName), MaxSlateBytesInNames + MaxTakeSuffixBytes);
}

FString UNorvoRecorder::GetTakeFilesName(const FString& SavedTakeName)
{
	return SafeNameString(SavedTakeName);
}

FString UNorvoRecorder::SafeDate()
{
	// The engine's default date text is year.month.day-hours.minutes.seconds.
	FString DatePart = FDateTime::Now().ToString();
	int32 DashIndex = INDEX_NONE;
	if (DatePart.FindChar(TEXT('-'), DashIndex))
	{
		DatePart.LeftInline(DashIndex);
	}
	TArray<FString> Parts;
	DatePart.ParseIntoArray(Parts, TEXT("."), true);
	if (Parts.Num() > 2)
	{
		return Parts[0] + TEXT("-") + Parts[1] + TEXT("-") + Parts[2];
	}
	return FString();
}

FString UNorvoRecorder::SafeTimecodeString(const FString& Timecode)
{
	return Timecode.Replace(TEXT(":"), TEXT("-")).Replace(TEXT(";"), TEXT("-"));
}
