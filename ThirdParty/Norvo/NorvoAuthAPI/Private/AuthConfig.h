#pragma once

#include <string>

namespace norvo
{
namespace auth
{

/** What the environment says about where and how long to ask (see NorvoAuth.h). */
struct AuthConfig
{
	std::string authUrl;
	long timeoutMs = 0;
	long connectTimeoutMs = 0;
};

/** Reads the configuration now; unset or unusable values give their defaults. */
AuthConfig readAuthConfig();

/** The same, from the two variables' texts (null when unset). */
AuthConfig makeAuthConfig(const char* authUrl, const char* timeoutSeconds);

} // namespace auth
} // namespace norvo
