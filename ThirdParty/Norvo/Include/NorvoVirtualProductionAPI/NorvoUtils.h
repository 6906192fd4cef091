#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

class Utils
{
public:
	/** Fills `version` with the library's version text; false when it does not fit the string's capacity. */
	NORVO_API static bool GetVersion(NorvoString& version);
};

} // namespace norvo
