#pragma once

#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"

namespace NorvoLiveLinkClient
{
	/** The engine's LiveLink client; null while the LiveLink module is not loaded. */
	inline ILiveLinkClient* Find()
	{
		IModularFeatures& Features = IModularFeatures::Get();
		return Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName) ? &Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName) : nullptr;
	}
}
