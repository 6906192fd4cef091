#include "NorvoWriteFolder.h"

#if PLATFORM_WINDOWS

// The system's header as the engine's modules take it: its type names only between these two, and its macros that
// take the file layer's names (CreateDirectory, DeleteFile, MoveFile) undone, so that neither reaches the file layer's
// calls of the next file in a unity batch.
#include "Windows/AllowWindowsPlatformTypes.h"
#include "Windows/WindowsHWrapper.h"
#include "Windows/HideWindowsPlatformTypes.h"

bool NorvoWriteFolder::IsLinkByPath(const FString& Path)
{
	// The long-path form, so that a path past MAX_PATH is looked at too and not taken for missing.
	FString Native = Path.Replace(TEXT("/"), TEXT("\\"));
	Native = Native.StartsWith(TEXT("\\\\")) ? TEXT("\\\\?\\UNC\\") + Native.RightChop(2) : TEXT("\\\\?\\") + Native;
	const ::DWORD Attributes = ::GetFileAttributesW(*Native);
	return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

#endif
