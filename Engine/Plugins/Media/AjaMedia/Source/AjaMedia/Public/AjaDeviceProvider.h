#pragma once

#include "CoreMinimal.h"
#include "StandInCaptureCardDeviceProvider.h"

/** The AJA cards, their connectors, modes and configurations, for MediaIOCore (registered as "AJA"). */
class AJAMEDIA_API FAjaDeviceProvider : public FStandInCaptureCardDeviceProvider
{
public:
	FAjaDeviceProvider();

	/** The name the provider is registered under with MediaIOCore. */
	static FName GetProviderName();
	/** The URL scheme of AJA media sources. */
	static FName GetProtocolName();
};
