#pragma once

#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

/**
 * The check, before the first call, that the maker's libraries export every function a module calls of them: the calls
 * bind at their first use, so one that a library lacks would end the process there. Written inline, so that each module
 * that loads a maker's library uses it without linking this one.
 */
struct FNorvoMakerLibraryExports
{
	/** One function a module calls: the maker's library that exports it, and the name it is exported under on this platform. */
	struct FExport
	{
		const TCHAR* Library;
		const TCHAR* Name;
	};

	/** The file of one of the maker's libraries on this platform, by its name ("NorvoTrackingAPI"). */
	static FString GetLibraryFilename(const TCHAR* Library)
	{
#if PLATFORM_WINDOWS
		return FString(Library) + TEXT(".dll");
#else
		return FString(TEXT("lib")) + Library + TEXT(".so");
#endif
	}

	/**
	 * Whether the maker's libraries in LibraryFolder lack one of Exports; if so, the first one missing and the file of the
	 * library that should export it.
	 */
	static bool FindMissing(const TArray<FExport>& Exports, const FString& LibraryFolder, FString& OutLibraryFilename, FString& OutExport)
	{
		// Each name is looked up in the library that exports it: a library's lookup on Windows sees its own exports only.
		TMap<FString, void*> Handles;
		bool bMissing = false;
		for (const FExport& Export : Exports)
		{
			const FString Filename = GetLibraryFilename(Export.Library);
			void** Handle = Handles.Find(Filename);
			if (!Handle)
			{
				// Loaded already, as the module's library or one it depends on: this only counts one more user of it.
				Handle = &Handles.Add(Filename, FPlatformProcess::GetDllHandle(*FPaths::Combine(LibraryFolder, Filename)));
			}
			if (*Handle == nullptr || FPlatformProcess::GetDllExport(*Handle, Export.Name) == nullptr)
			{
				OutLibraryFilename = Filename;
				OutExport = Export.Name;
				bMissing = true;
				break;
			}
		}
		for (const TPair<FString, void*>& Handle : Handles)
		{
			if (Handle.Value)
			{
				FPlatformProcess::FreeDllHandle(Handle.Value);
			}
		}
		return bMissing;
	}
};
