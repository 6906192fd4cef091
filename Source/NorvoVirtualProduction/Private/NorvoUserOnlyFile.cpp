/*
 * Creates the file if it is missing, then narrows its permissions to its owner with the platform's
 * own calls. The file must exist first because both chmod and SetFileSecurityW act on an existing
 * file.
 */
#include "NorvoUserOnlyFile.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <aclapi.h>
#include <sddl.h>
#include "Windows/HideWindowsPlatformTypes.h"
#elif PLATFORM_LINUX || PLATFORM_MAC
#include <sys/stat.h>
#endif

namespace
{
	bool EnsureExists(IPlatformFile& PlatformFile, const FString& Filename)
	{
		if (PlatformFile.FileExists(*Filename))
		{
			return true;
		}
		// The result is not checked; if the folder is missing, OpenWrite fails and EnsureExists
		// returns false.
		PlatformFile.CreateDirectoryTree(*FPaths::GetPath(Filename));
		// Appending creates the file without touching anything another writer may have put there meanwhile.
		IFileHandle* Handle = PlatformFile.OpenWrite(*Filename, true);
		// The handle is needed only to create the file; deleting it closes the file straight away.
		delete Handle;
		return Handle != nullptr;
	}

	bool RestrictToOwner(const FString& AbsolutePath)
	{
#if PLATFORM_WINDOWS
		// Protected (inherits nothing), full access for the file's owner and for the system alone.
		PSECURITY_DESCRIPTOR Descriptor = nullptr;
		if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)(A;;FA;;;SY)", SDDL_REVISION_1, &Descriptor, nullptr))
		{
			return false;
		}
		// The descriptor is freed whether or not setting it worked.
		const bool bSet = SetFileSecurityW(*AbsolutePath, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, Descriptor) != 0;
		LocalFree(Descriptor);
		return bSet;
#elif PLATFORM_LINUX || PLATFORM_MAC
		// This sets the whole mode, so any group, other or execute bits the file had are removed.
		return chmod(TCHAR_TO_UTF8(*AbsolutePath), S_IRUSR | S_IWUSR) == 0;
#else
		// Other platforms report failure instead of leaving the file as it was and claiming
		// success.
		return false;
#endif
	}
}

bool NorvoUserOnlyFile::Restrict(const FString& Filename)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	if (!EnsureExists(PlatformFile, Filename))
	{
		return false;
	}
	return RestrictToOwner(FPaths::ConvertRelativePathToFull(Filename));
}
