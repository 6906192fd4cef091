#include "NorvoWriteFolder.h"

#if PLATFORM_WINDOWS

// Alone in its file: the system's header renames CreateDirectory, DeleteFile and MoveFile, which the file layer's calls use.
#include "Windows/WindowsHWrapper.h"

bool NorvoWriteFolder::IsLinkByPath(const FString& Path)
{
	// The long-path form, so that a path past MAX_PATH is looked at too and not taken for missing.
	FString Native = Path.Replace(TEXT("/"), TEXT("\\"));
	Native = Native.StartsWith(TEXT("\\\\")) ? TEXT("\\\\?\\UNC\\") + Native.RightChop(2) : TEXT("\\\\?\\") + Native;
	const DWORD Attributes = ::GetFileAttributesW(*Native);
	return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

#endif
