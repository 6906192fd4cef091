#pragma once

#include <string>

namespace norvo
{
namespace detail
{

// One last-error text per thread, as errno: two threads that fail at once each read their own reason.
void setLastError(const std::string& message);
const std::string& getLastError();

/** Writes what went wrong in a call that has no way to say so, or in the library's own work, to the standard error. */
void reportError(const std::string& message);

} // namespace detail
} // namespace norvo
