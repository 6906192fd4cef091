#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** Base64 as RFC 4648 has it: the standard alphabet, padded with "=". */
struct CORE_API FBase64
{
	/** The bytes as base64 text. */
	static FString Encode(const TArray<uint8>& Source);
	static FString Encode(const uint8* Source, uint32 Length);
	/** The string's characters, each taken as one byte (as the engine does), as base64 text. */
	static FString Encode(const FString& Source);

	/**
	 * The bytes the text stands for; false, with Dest emptied, when the text is not base64 (a character outside the
	 * alphabet, a length that is no multiple of four, padding anywhere but at the end).
	 */
	static bool Decode(const FString& Source, TArray<uint8>& Dest);
	/** As above, each byte becoming one character. */
	static bool Decode(const FString& Source, FString& Dest);
	static bool Decode(const TCHAR* Source, uint32 Length, uint8* Dest);

	/** The bytes that Length characters of base64 stand for (padding not subtracted). */
	static uint32 GetDecodedDataSize(const FString& Source);
	static uint32 GetEncodedDataSize(uint32 Size) { return ((Size + 2) / 3) * 4; }
};
