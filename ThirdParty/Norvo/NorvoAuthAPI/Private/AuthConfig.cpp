#include "AuthConfig.h"

#include <errno.h>
#include <stdlib.h>

#include <algorithm>

namespace norvo
{
namespace auth
{

namespace
{
const char* const kDefaultAuthUrl = "http://127.0.0.1:8480";
const long kDefaultTimeoutSeconds = 30;
const long kMaxTimeoutSeconds = 600;
const long kMaxConnectTimeoutMs = 10 * 1000;

long parseTimeoutSeconds(const char* text)
{
	if (text == nullptr || *text == 0)
	{
		return kDefaultTimeoutSeconds;
	}
	char* end = nullptr;
	errno = 0;
	const long seconds = strtol(text, &end, 10);
	if (errno != 0 || *end != 0 || seconds < 1 || seconds > kMaxTimeoutSeconds)
	{
		return kDefaultTimeoutSeconds;
	}
	return seconds;
}
}

AuthConfig makeAuthConfig(const char* authUrl, const char* timeoutSeconds)
{
	AuthConfig config;
	config.authUrl = authUrl != nullptr && *authUrl != 0 ? authUrl : kDefaultAuthUrl;
	config.timeoutMs = parseTimeoutSeconds(timeoutSeconds) * 1000;
	config.connectTimeoutMs = std::min(config.timeoutMs, kMaxConnectTimeoutMs);
	return config;
}

AuthConfig readAuthConfig()
{
	return makeAuthConfig(getenv("NORVO_AUTH_URL"), getenv("NORVO_AUTH_TIMEOUT_SECONDS"));
}

} // namespace auth
} // namespace norvo
