#include "LastError.h"

#include <unistd.h>

namespace norvo
{
namespace detail
{

namespace
{
thread_local std::string ThreadLastError;
}

void setLastError(const std::string& message)
{
	ThreadLastError = message;
}

const std::string& getLastError()
{
	return ThreadLastError;
}

void reportError(const std::string& message)
{
	// One write per line, so that lines of several threads never mix.
	const std::string line = "NorvoVirtualProductionAPI: " + message + "\n";
	(void)!write(STDERR_FILENO, line.data(), line.size());
}

} // namespace detail
} // namespace norvo
