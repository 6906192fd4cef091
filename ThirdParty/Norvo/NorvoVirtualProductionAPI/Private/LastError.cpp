#include "LastError.h"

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

} // namespace detail
} // namespace norvo
