#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

namespace norvo
{

class NORVO_API Utils
{
public:
	/** Fills `version` with the library's version text; false when it does not fit the string's capacity. */
	static bool GetVersion(NorvoString& version);
};

} // namespace norvo
