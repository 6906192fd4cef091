#pragma once

#include "NorvoAuthAPI/NorvoAuth.h"

#include <string>

namespace norvo
{
namespace auth
{

/** One HTTP request of the token client, ready for the worker; or a refusal that the worker reports as it is. */
struct AuthRequest
{
	/** "GET" or "POST". */
	std::string method;
	std::string url;
	/** JSON text; empty for a request without a body. */
	std::string body;
	/** Sent as "Authorization: Bearer <bearerToken>" when not empty. */
	std::string bearerToken;
	/** The most the whole request may take, and connecting alone. */
	long timeoutMs = 0;
	long connectTimeoutMs = 0;
	/** When not empty the request is not sent: the callback gets httpCode 0 and this text. */
	std::string refusal;
	AuthCallback callback;
};

} // namespace auth
} // namespace norvo
