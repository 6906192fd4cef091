#pragma once

#include <string>

namespace norvo
{
namespace detail
{

// One last-error text per thread, as errno: two threads that fail at once each read their own reason.
void setLastError(const std::string& message);
const std::string& getLastError();

} // namespace detail
} // namespace norvo
