#include "NorvoAuthApiExports.h"

// Its C++ library's version macro (_LIBCPP_VERSION for libc++) chooses the callback names below.
#include <functional>


namespace
{
	const TCHAR* const AuthLibrary = TEXT("NorvoAuthAPI");
	const TCHAR* const TrackingLibrary = TEXT("NorvoTrackingAPI");
}

const TArray<FNorvoMakerLibraryExports::FExport>& NorvoAuthApiExports::GetRequiredExports()
{
#if PLATFORM_WINDOWS
	// The decorated names of the Microsoft compiler. The libraries are delay-loaded: each import binds at its first call,
	// so one a library lacks would end the process there rather than when the library loads.
	static const TArray<FNorvoMakerLibraryExports::FExport> Exports = {
		{AuthLibrary, TEXT("?convertAccessToken@NorvoAuth@norvo@@QEAAXPEBD0V?$function@$$A6A_NHAEBVNorvoString@norvo@@@Z@std@@@Z")},
		{AuthLibrary, TEXT("?convertAccessTokenLens@NorvoAuth@norvo@@QEAAXPEBD0V?$function@$$A6A_NHAEBVNorvoString@norvo@@@Z@std@@@Z")},
		{AuthLibrary, TEXT("?getAccessToken@NorvoAuth@norvo@@QEAAXPEBD0V?$function@$$A6A_NHAEBVNorvoString@norvo@@@Z@std@@@Z")},
		{AuthLibrary, TEXT("?getRefreshToken@NorvoAuth@norvo@@QEAAXPEBDV?$function@$$A6A_NHAEBVNorvoString@norvo@@@Z@std@@@Z")},
		{AuthLibrary, TEXT("?instance@NorvoAuth@norvo@@SAPEAV12@XZ")},
		{AuthLibrary, TEXT("?verifyAccessToken@NorvoAuth@norvo@@QEAAXPEBD0V?$function@$$A6A_NHAEBVNorvoString@norvo@@@Z@std@@@Z")},
		{TrackingLibrary, TEXT("?c_str@NorvoString@norvo@@QEBAPEBDXZ")},
	};
#else
	// The Itanium C++ names. The modules link the libraries, and each function binds at its first call. A function that
	// takes a callback names std::function as the C++ library the module is built with spells it: the engine's own
	// libc++ (std::__1) in a 4.27 editor, or libstdc++ (std); the maker's libraries must be built with the same one.
	static const TArray<FNorvoMakerLibraryExports::FExport> Exports = {
#if defined(_LIBCPP_VERSION)
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth14getAccessTokenEPKcS2_NSt3__18functionIFbiRKNS_11NorvoStringEEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth15getRefreshTokenEPKcNSt3__18functionIFbiRKNS_11NorvoStringEEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth17verifyAccessTokenEPKcS2_NSt3__18functionIFbiRKNS_11NorvoStringEEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth18convertAccessTokenEPKcS2_NSt3__18functionIFbiRKNS_11NorvoStringEEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth22convertAccessTokenLensEPKcS2_NSt3__18functionIFbiRKNS_11NorvoStringEEEE")},
#else
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth14getAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth15getRefreshTokenEPKcSt8functionIFbiRKNS_11NorvoStringEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth17verifyAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth18convertAccessTokenEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE")},
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth22convertAccessTokenLensEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE")},
#endif
		{AuthLibrary, TEXT("_ZN5norvo9NorvoAuth8instanceEv")},
		{TrackingLibrary, TEXT("_ZNK5norvo11NorvoString5c_strEv")},
	};
#endif
	return Exports;
}
