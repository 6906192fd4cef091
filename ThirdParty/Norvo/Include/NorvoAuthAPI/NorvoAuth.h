#pragma once

#include "NorvoTrackingAPI/NorvoExport.h"
#include "NorvoTrackingAPI/NorvoString.h"

#include <functional>

namespace norvo
{

/**
 * The reply to a token request: the HTTP status and the body text. The library may call it on a thread of its own;
 * its result tells the library whether the caller could use the reply.
 */
using AuthCallback = std::function<bool(int httpCode, const NorvoString& body)>;

/**
 * The maker's token client. Every request returns at once and reports through its callback. Texts are 8-bit.
 */
class NORVO_API NorvoAuth
{
public:
	/** The process's client, made on first use and destroyed at process exit. */
	static NorvoAuth* instance();

	NorvoAuth();
	~NorvoAuth();
	NorvoAuth(const NorvoAuth&) = delete;
	NorvoAuth& operator=(const NorvoAuth&) = delete;

	void getAccessToken(const char* username, const char* password, AuthCallback callback);
	void getRefreshToken(const char* refreshToken, AuthCallback callback);
	void verifyAccessToken(const char* url, const char* accessToken, AuthCallback callback);
	void convertAccessToken(const char* renderManagerAddress, const char* accessToken, AuthCallback callback);
	void convertAccessTokenLens(const char* lensAddress, const char* accessToken, AuthCallback callback);

private:
	struct State;
	State* m_state;
};

} // namespace norvo
