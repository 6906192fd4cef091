#pragma once

#include "CoreMinimal.h"
#include "StandInCaptureCardDeviceProvider.h"

/** The Blackmagic cards, their connectors, modes and configurations, for MediaIOCore (registered as "Blackmagic"). */
class BLACKMAGICMEDIA_API FBlackmagicDeviceProvider : public FStandInCaptureCardDeviceProvider
{
public:
	FBlackmagicDeviceProvider();

	/** The name the provider is registered under with MediaIOCore. */
	static FName GetProviderName();
	/** The URL scheme of Blackmagic media sources. */
	static FName GetProtocolName();
};
