#include "NorvoAuthApiExports.h"

#include "HAL/PlatformProcess.h"

const TArray<FString>& NorvoAuthApiExports::GetRequiredExports()
{
#if PLATFORM_WINDOWS
	// The import library binds these by ordinal when the module loads: a library without them never gets this far.
	static const TArray<FString> Exports;
#else
	// The Itanium C++ names of every function of the maker's libraries that this module calls.
	static const TArray<FString> Exports = {
		TEXT("_ZN5norvo9NorvoAuth8instanceEv"),
		TEXT("_ZN5norvo9NorvoAuth14getAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE"),
		TEXT("_ZN5norvo9NorvoAuth15getRefreshTokenEPKcSt8functionIFbiRKNS_11NorvoStringEEE"),
		TEXT("_ZN5norvo9NorvoAuth17verifyAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE"),
		TEXT("_ZN5norvo9NorvoAuth18convertAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE"),
		TEXT("_ZN5norvo9NorvoAuth22convertAccessTokenLensEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE"),
		TEXT("_ZNK5norvo11NorvoString5c_strEv"),
		TEXT("_ZNK5norvo11NorvoString6lengthEv"),
	};
#endif
	return Exports;
}

FString NorvoAuthApiExports::FindMissingExport(void* LibraryHandle)
{
	for (const FString& Export : GetRequiredExports())
	{
		if (FPlatformProcess::GetDllExport(LibraryHandle, *Export) == nullptr)
		{
			return Export;
		}
	}
	return FString();
}
