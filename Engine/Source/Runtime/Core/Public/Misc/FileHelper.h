#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"
#include "Templates/Function.h"

/** Whole-file loading and saving of bytes and text in the engine's encodings. */
struct CORE_API FFileHelper
{
	enum class EHashOptions
	{
		None = 0,
		EnableVerify = 1 << 0,
		ErrorMissingHash = 1 << 1,
	};

	enum class EEncodingOptions
	{
		/** Plain 8-bit text when every character is 7-bit ASCII, otherwise UTF-16LE with a byte-order mark. */
		AutoDetect,
		/** One byte per character; characters outside ASCII become '?'. */
		ForceAnsi,
		/** UTF-16LE with a byte-order mark. */
		ForceUnicode,
		/** UTF-8 with a byte-order mark. */
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	/** Reads the whole file; false (Result emptied) when it cannot be read. */
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);
	/** Reads text: a UTF-16 (either byte order) or UTF-8 byte-order mark decides the encoding, otherwise UTF-8. */
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None, uint32 ReadFlags = 0);
	/** One element per line, without line ends; empty lines are kept, a final line end does not add one. */
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
	static bool LoadFileToStringArrayWithPredicate(TArray<FString>& Result, const TCHAR* Filename, TFunctionRef<bool(const FString&)> Predicate);
	/** Decodes bytes the way LoadFileToString decodes a file. */
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	/** Writes the bytes, creating missing folders; false when not every byte reached the file. */
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	static bool SaveArrayToFile(const TArray64<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	/** The lines, each followed by a line end, in one encoding chosen for all of them. */
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
};
