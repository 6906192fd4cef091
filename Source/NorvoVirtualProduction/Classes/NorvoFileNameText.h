#pragma once

#include "CoreMinimal.h"

/**
 * Text as file names hold it: the UTF-8 bytes a name takes on Linux (the file layer's encoding for the system), and the
 * characters no file name can be written with. Take names, their metadata files' names and callers' paths count and
 * clean their text the same way through these.
 */
namespace NorvoFileNameText
{
	inline bool IsHighSurrogate(uint32 Unit)
	{
		return Unit >= 0xD800 && Unit <= 0xDBFF;
	}

	inline bool IsLowSurrogate(uint32 Unit)
	{
		return Unit >= 0xDC00 && Unit <= 0xDFFF;
	}

	/** Text's bytes in UTF-8: a surrogate pair is one character of four bytes, a lone surrogate three. */
	NORVOVIRTUALPRODUCTION_API int32 CountUtf8Bytes(const FString& Text);

	/** Text cut to its first characters that take at most MaxBytes bytes of UTF-8; a character is never cut in two. */
	NORVOVIRTUALPRODUCTION_API FString CutToUtf8Bytes(const FString& Text, int32 MaxBytes);

	/**
	 * Text with Replacement for each control character (the line and paragraph separators among them) and each half of
	 * a character (a lone surrogate): a file name that holds one is refused or unreadable.
	 */
	NORVOVIRTUALPRODUCTION_API FString ReplaceUnwritable(const FString& Text, TCHAR Replacement);
}
