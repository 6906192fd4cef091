#pragma once

#include "CoreMinimal.h"

#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"

namespace norvo
{
	namespace Video
	{
		class RecorderManager;
	}
}

namespace NorvoRecorderConnection
{
	/**
	 * Hands the studio's disk recorders at these addresses to the maker's recorder manager, which connects them on a
	 * thread of its own and reports each through the callback. Addresses go over as 8-bit text.
	 */
	NORVOVIRTUALPRODUCTION_API void ConnectAll(norvo::Video::RecorderManager& RecorderManager, const TArray<FString>& Addresses, norvo::ResultCallback Callback);
}
