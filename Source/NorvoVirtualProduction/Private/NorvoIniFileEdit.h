#pragma once

#include "CoreMinimal.h"

/**
 * Edits of an ini file that leave the rest of it exactly as its owner wrote it: comments, repeated and unreadable lines,
 * the encoding and the line ends. For files the project shares (under source control), where a rewrite by the config
 * cache would drop what the cache does not keep.
 */
namespace NorvoIniFileEdit
{
	/**
	 * Removes, from the bytes of an ini file, every line that the engine's config reader takes as setting Key (with or
	 * without an array command) inside a section named Section; both are compared ignoring case, as the reader does.
	 * The text is read in the file's own encoding (UTF-16 of either byte order with its mark, otherwise UTF-8 or any
	 * 8-bit text); lines end at a line feed, which goes with its line. Every other byte is kept. Returns how many lines
	 * were removed.
	 */
	NORVOVIRTUALPRODUCTION_API int32 RemoveKeyLines(TArray<uint8>& Bytes, const FString& Section, const FString& Key);
}
