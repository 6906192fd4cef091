#include "NorvoVirtualProductionAPI/NorvoUtils.h"

namespace norvo
{

namespace
{
constexpr const char* LibraryVersion = "2.4.0-standin";
}

bool Utils::GetVersion(NorvoString& version)
{
	return version.fill(LibraryVersion);
}

} // namespace norvo
