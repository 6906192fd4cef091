/*
 * Reports the library's version text by filling the caller's NorvoString through ValueTypeAccess,
 * returning what the fill returns.
 */
#include "NorvoVirtualProductionAPI/NorvoUtils.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"

namespace norvo
{

namespace
{
constexpr const char* LibraryVersion = "2.4.0-standin";
}

bool Utils::GetVersion(NorvoString& version)
{
	return detail::ValueTypeAccess::fill(version, LibraryVersion);
}

} // namespace norvo
