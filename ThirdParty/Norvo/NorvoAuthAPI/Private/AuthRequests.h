#pragma once

#include "AuthConfig.h"
#include "AuthRequest.h"

namespace norvo
{
namespace auth
{

// The requests of the token client (see NorvoAuth.h), checked before anything is sent: a request that cannot be sent
// safely comes back as a refusal. Null texts count as empty.

AuthRequest makeLoginRequest(const AuthConfig& config, const char* username, const char* password);
AuthRequest makeRefreshRequest(const AuthConfig& config, const char* refreshToken);
AuthRequest makeVerifyRequest(const AuthConfig& config, const char* url, const char* accessToken);
/** A conversion at `address` + `path` ("/auth/v1/convert" or "/auth/v1/convert/lens"). */
AuthRequest makeConvertRequest(const AuthConfig& config, const char* address, const char* path, const char* accessToken);

} // namespace auth
} // namespace norvo
