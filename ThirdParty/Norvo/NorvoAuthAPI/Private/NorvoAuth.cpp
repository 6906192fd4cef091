#include "NorvoAuthAPI/NorvoAuth.h"

#include "AuthConfig.h"
#include "AuthRequests.h"
#include "AuthWorker.h"

#include <curl/curl.h>

#include <mutex>

namespace norvo
{

struct NorvoAuth::State
{
	auth::AuthWorker worker;

	void submit(auth::AuthRequest request, AuthCallback callback)
	{
		request.callback = std::move(callback);
		worker.submit(std::move(request));
	}
};

namespace
{
void initialiseCurlOnce()
{
	static std::once_flag once;
	std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}

NorvoAuth* NorvoAuth::instance()
{
	static NorvoAuth client;
	return &client;
}

NorvoAuth::NorvoAuth()
{
	initialiseCurlOnce();
	m_state = new State();
}

NorvoAuth::~NorvoAuth()
{
	delete m_state;
}

void NorvoAuth::getAccessToken(const char* username, const char* password, AuthCallback callback)
{
	m_state->submit(auth::makeLoginRequest(auth::readAuthConfig(), username, password), std::move(callback));
}

void NorvoAuth::getRefreshToken(const char* refreshToken, AuthCallback callback)
{
	m_state->submit(auth::makeRefreshRequest(auth::readAuthConfig(), refreshToken), std::move(callback));
}

void NorvoAuth::verifyAccessToken(const char* url, const char* accessToken, AuthCallback callback)
{
	m_state->submit(auth::makeVerifyRequest(auth::readAuthConfig(), url, accessToken), std::move(callback));
}

void NorvoAuth::convertAccessToken(const char* renderManagerAddress, const char* accessToken, AuthCallback callback)
{
	m_state->submit(auth::makeConvertRequest(auth::readAuthConfig(), renderManagerAddress, "/auth/v1/convert", accessToken), std::move(callback));
}

void NorvoAuth::convertAccessTokenLens(const char* lensAddress, const char* accessToken, AuthCallback callback)
{
	m_state->submit(auth::makeConvertRequest(auth::readAuthConfig(), lensAddress, "/auth/v1/convert/lens", accessToken), std::move(callback));
}

} // namespace norvo
