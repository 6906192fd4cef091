#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

#include <functional>

namespace norvo
{

/**
 * The reply to a token request: the HTTP status and the body text. The library calls it on a thread of its own,
 * exactly once per request; its result tells the library whether the caller could use the reply (the library only
 * takes note of it).
 *
 * httpCode 0 means that no complete HTTP reply arrived: the request was refused before it was sent (an address that
 * is no http or https URL, a text that is not valid UTF-8, a token holding control characters), the service could not
 * be reached, it did not answer within the time-out, or its reply body was larger than kMaxReplyBytes. The body then
 * holds a short description of what went wrong, never the request's secrets.
 */
using AuthCallback = std::function<bool(int httpCode, const NorvoString& body)>;

/**
 * The maker's token client. Every request returns at once; the work is done over HTTP on the library's own thread,
 * several requests at a time, and each reports through its callback. Texts are UTF-8.
 *
 * Requests made:
 *   getAccessToken      POST <auth URL>/auth/v1/token          body {"username": ..., "password": ...}
 *   getRefreshToken     POST <auth URL>/auth/v1/token/refresh  body {"refresh_token": ...}
 *   verifyAccessToken   GET  <url, as given>                   header "Authorization: Bearer <access token>"
 *   convertAccessToken  POST <address>/auth/v1/convert         header "Authorization: Bearer <access token>", no body
 *   convertAccessTokenLens
 *                       POST <address>/auth/v1/convert/lens    header "Authorization: Bearer <access token>", no body
 * Bodies are sent as "application/json". One trailing "/" of an address is dropped before the path is added.
 * A usable token reply is status 200 with a JSON object holding the string fields "access_token" and
 * "refresh_token"; the library passes every reply through as it came, and reads none.
 *
 * Configuration, read from the environment at each request:
 *   NORVO_AUTH_URL              the auth URL of login and refresh (default "http://127.0.0.1:8480")
 *   NORVO_AUTH_TIMEOUT_SECONDS  the most a request may take, connecting included (default 30, 1 to 600); connecting
 *                               alone may take at most 10 seconds of it
 * Only http and https are spoken; redirects are not followed, so a token is only ever sent to the address given.
 *
 * A request still running when the process ends is abandoned without its callback.
 */
class NorvoAuth
{
public:
	/** Reply bodies larger than this end the request with httpCode 0. */
	static constexpr size_t kMaxReplyBytes = 1024 * 1024;

	/** The process's client, made on first use and destroyed at process exit. */
	NORVO_API static NorvoAuth* instance();

	NorvoAuth(const NorvoAuth&) = delete;
	NorvoAuth& operator=(const NorvoAuth&) = delete;

	NORVO_API void getAccessToken(const char* username, const char* password, AuthCallback callback);
	NORVO_API void getRefreshToken(const char* refreshToken, AuthCallback callback);
	NORVO_API void verifyAccessToken(const char* url, const char* accessToken, AuthCallback callback);
	NORVO_API void convertAccessToken(const char* renderManagerAddress, const char* accessToken, AuthCallback callback);
	NORVO_API void convertAccessTokenLens(const char* lensAddress, const char* accessToken, AuthCallback callback);

private:
	struct State;

	NorvoAuth();
	~NorvoAuth();

	State* m_state;
};

} // namespace norvo
