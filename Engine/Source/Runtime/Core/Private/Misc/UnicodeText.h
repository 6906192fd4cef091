#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include <string>

/**
 * Byte-level text encodings used where Core meets the operating system: file names handed to POSIX calls and
 * the contents of text files. TCHAR is UTF-16, so characters outside the basic plane travel as surrogate pairs.
 */
namespace UE4UnicodeText
{
	/** UTF-16 text to UTF-8 bytes; a lone surrogate becomes U+FFFD rather than invalid output. */
	std::string ToUtf8(const TCHAR* Text, int32 Len);
	inline std::string ToUtf8(const FString& Text) { return ToUtf8(*Text, Text.Len()); }

	/** UTF-8 bytes to text; malformed sequences become U+FFFD, as a lenient decoder must for hand-edited files. */
	FString FromUtf8(const uint8* Bytes, int64 Count);
	inline FString FromUtf8(const std::string& Bytes) { return FromUtf8((const uint8*)Bytes.data(), (int64)Bytes.size()); }

	/** UTF-16 code units in little- or big-endian byte order. */
	FString FromUtf16(const uint8* Bytes, int64 Count, bool bBigEndian);

	/** True when every character is 7-bit ASCII, so the text can be stored one byte per character. */
	bool IsPureAnsi(const TCHAR* Text, int32 Len);
}
