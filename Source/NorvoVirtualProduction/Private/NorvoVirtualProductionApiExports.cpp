/*
 * Names the symbols a loaded library must export and finds the first one it lacks, so a caller can
 * reject a library before calling into it. Which names are required depends on the platform: none
 * on Windows, a list of exact mangled names elsewhere. Each name is looked up one at a time
 * through the engine's platform layer. An empty result means nothing was found missing.
 */
#include "NorvoVirtualProductionApiExports.h"

#include "HAL/PlatformProcess.h"

// The function-local static is built once, on the first call, and C++ makes that initialization
// thread-safe. The reference returned stays valid for the rest of the program.
const TArray<FString>& NorvoVirtualProductionApiExports::GetRequiredExports()
{
#if PLATFORM_WINDOWS
	// The import library binds these by ordinal when the library loads: a library without them never gets this far.
	static const TArray<FString> Exports;
#else
	// The Itanium C++ names of every function of the maker's libraries that the runtime and editor modules call.
	static const TArray<FString> Exports = {
		TEXT("_ZN5norvo11NorvoStringC1EPKc"),
		TEXT("_ZN5norvo11NorvoStringC1Em"),
		TEXT("_ZN5norvo11NorvoStringD1Ev"),
		TEXT("_ZN5norvo11NorvoStringaSEPKc"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar10getVersionERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar11getAllDelayEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar11getTcOffsetEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar11setAllDelayEf"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar11setTcOffsetEi"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar12getIpAddressERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar13getHardwareIdERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar15getTcUdpChannelEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar15setTcUdpChannelEi"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar19getUpdatesCompletedEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar20autoConfigureNetworkEPKci"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar22getCurrentLensFilenameERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar22setCurrentLensFilenameEPKc"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar23getHasRestServerEnabledEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar25getAvailableLensFilenamesERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar6setJamEb"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar6updateEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar9getStatusEv"),
		TEXT("_ZN5norvo13NorvoHardware11NorvoKynmar9setRecordEb"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager14getKynmarCountEv"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager16getKynmarAtIndexEi"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager19createAndInitKynmarERPNS0_11NorvoKynmarEPKc"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager19getLastErrorMessageERNS_11NorvoStringE"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager8discoverESt8functionIFvbPKcEE"),
		TEXT("_ZN5norvo13NorvoHardware18NorvoKynmarManager8instanceEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer13broadcastPlayEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer13broadcastStopEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer14setBindAddressEPKc"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer19broadcastStopRecordEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer20broadcastSelectLevelEi"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer20broadcastStartRecordEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer21broadcastSelectCameraEi"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer22broadcastTriggerCustomEh"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer25broadcastTriggerAnimationEc"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer25broadcastTriggerCustomIntEi"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer27broadcastTriggerCustomEightEm"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer28broadcastTriggerAnimationKeyEPKc"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer4stopEv"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer5startEPNS_36NorvoVirtualProductionServerDelegateEtt"),
		TEXT("_ZN5norvo28NorvoVirtualProductionServer8instanceEv"),
		TEXT("_ZN5norvo5Utils10GetVersionERNS_11NorvoStringE"),
		TEXT("_ZN5norvo5Video12KeyerManager13disconnectAllEv"),
		TEXT("_ZN5norvo5Video12KeyerManager8instanceEv"),
		TEXT("_ZN5norvo5Video13CameraManager10rollRecordEv"),
		TEXT("_ZN5norvo5Video13CameraManager10stopRecordEv"),
		TEXT("_ZN5norvo5Video13CameraManager13connectCameraENS0_10CameraTypeEPKcS4_St8functionIFS5_IFvS4_S4_EEbS4_S4_EEb"),
		TEXT("_ZN5norvo5Video13CameraManager16disconnectCameraEPKc"),
		TEXT("_ZN5norvo5Video13CameraManager8instanceEv"),
		TEXT("_ZN5norvo5Video15RecorderManager13disconnectAllEv"),
		TEXT("_ZN5norvo5Video15RecorderManager19connectAllRecordersERKNS_9NorvoListESt8functionIFvbPKcEENS0_12RecorderTypeE"),
		TEXT("_ZN5norvo5Video15RecorderManager7stopAllESt8functionIFvbPKcEE"),
		TEXT("_ZN5norvo5Video15RecorderManager8instanceEv"),
		TEXT("_ZN5norvo5Video15RecorderManager9recordAllEPKcSt8functionIFvbS3_EE"),
		TEXT("_ZN5norvo8Timecode10fromStringERKNS_11NorvoStringE"),
		TEXT("_ZN5norvo8TimecodeC1ERKNS_9FrameRateE"),
		TEXT("_ZN5norvo8TimecodeC1EiiiiRKNS_9FrameRateE"),
		TEXT("_ZN5norvo9FrameRateC1Ef"),
		TEXT("_ZN5norvo9FrameRateC1Ev"),
		TEXT("_ZN5norvo9NorvoList3addERKNS_11NorvoStringE"),
		TEXT("_ZN5norvo9NorvoListC1Ev"),
		TEXT("_ZN5norvo9NorvoListD1Ev"),
		TEXT("_ZNK5norvo11NorvoString5c_strEv"),
		TEXT("_ZNK5norvo8Timecode10getMinutesEv"),
		TEXT("_ZNK5norvo8Timecode10getSecondsEv"),
		TEXT("_ZNK5norvo8Timecode7getRateEv"),
		TEXT("_ZNK5norvo8Timecode8getHoursEv"),
		TEXT("_ZNK5norvo8Timecode9getFramesEv"),
		TEXT("_ZNK5norvo9FrameRate11isDropFrameEv"),
	};
#endif
	// On Windows this is an empty array, so FindMissingExport makes no lookups and always returns
	// an empty string.
	return Exports;
}

// LibraryHandle must come from the platform's library loading. The names are checked in list
// order, and the first one the handle cannot resolve is returned.
FString NorvoVirtualProductionApiExports::FindMissingExport(void* LibraryHandle)
{
	for (const FString& Export : GetRequiredExports())
	{
		// The lookup matches the exact symbol text. A library built with different signatures or a
		// different name mangling yields null here and is reported as missing.
		if (FPlatformProcess::GetDllExport(LibraryHandle, *Export) == nullptr)
		{
			// Stops at the first missing symbol, so only one name is reported even when several
			// are absent.
			return Export;
		}
	}
	// An empty string means every required export resolved; callers can test it with IsEmpty.
	return FString();
}
