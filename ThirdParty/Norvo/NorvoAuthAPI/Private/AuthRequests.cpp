#include "AuthRequests.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <string>

namespace norvo
{
namespace auth
{

namespace
{
std::string textOf(const char* text)
{
	return text != nullptr ? std::string(text) : std::string();
}

/** The address without one trailing "/", followed by the path. */
std::string joinUrl(const std::string& address, const char* path)
{
	std::string url = address;
	if (!url.empty() && url.back() == '/')
	{
		url.pop_back();
	}
	return url + path;
}

/** Why the URL must not be used, or empty when it is an http or https URL with a host. */
std::string checkUrl(const std::string& url)
{
	if (url.empty())
	{
		return "no address was given";
	}
	CURLU* parsed = curl_url();
	if (parsed == nullptr)
	{
		return "out of memory";
	}
	std::string problem;
	char* scheme = nullptr;
	char* host = nullptr;
	if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK || curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
	{
		problem = "the address is not a valid URL";
	}
	else if (std::string(scheme) != "http" && std::string(scheme) != "https")
	{
		problem = "the address is not an http or https URL";
	}
	else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK)
	{
		problem = "the address is not a valid URL";
	}
	curl_free(scheme);
	curl_free(host);
	curl_url_cleanup(parsed);
	return problem;
}

/** A header value must stay one header: no line breaks or other control characters. */
std::string checkToken(const std::string& token)
{
	for (unsigned char character : token)
	{
		if (character < 0x20 || character == 0x7f)
		{
			return "the token holds control characters";
		}
	}
	return std::string();
}

/** The JSON text of the fields, or empty with `problem` set when a value is not valid UTF-8. */
std::string makeJsonBody(const nlohmann::json& fields, std::string& problem)
{
	try
	{
		return fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
	}
	catch (const nlohmann::json::exception&)
	{
		problem = "a text of the request is not valid UTF-8";
		return std::string();
	}
}

AuthRequest makeRequest(const AuthConfig& config, const char* method, std::string url)
{
	AuthRequest request;
	request.method = method;
	request.url = std::move(url);
	request.timeoutMs = config.timeoutMs;
	request.connectTimeoutMs = config.connectTimeoutMs;
	request.refusal = checkUrl(request.url);
	return request;
}

void refuseUnless(AuthRequest& request, const std::string& problem)
{
	if (request.refusal.empty() && !problem.empty())
	{
		request.refusal = problem;
	}
}
}

AuthRequest makeLoginRequest(const AuthConfig& config, const char* username, const char* password)
{
	AuthRequest request = makeRequest(config, "POST", joinUrl(config.authUrl, "/auth/v1/token"));
	std::string problem;
	request.body = makeJsonBody({{"username", textOf(username)}, {"password", textOf(password)}}, problem);
	refuseUnless(request, problem);
	return request;
}

AuthRequest makeRefreshRequest(const AuthConfig& config, const char* refreshToken)
{
	AuthRequest request = makeRequest(config, "POST", joinUrl(config.authUrl, "/auth/v1/token/refresh"));
	std::string problem;
	request.body = makeJsonBody({{"refresh_token", textOf(refreshToken)}}, problem);
	refuseUnless(request, problem);
	return request;
}

AuthRequest makeVerifyRequest(const AuthConfig& config, const char* url, const char* accessToken)
{
	AuthRequest request = makeRequest(config, "GET", textOf(url));
	request.bearerToken = textOf(accessToken);
	refuseUnless(request, checkToken(request.bearerToken));
	return request;
}

AuthRequest makeConvertRequest(const AuthConfig& config, const char* address, const char* path, const char* accessToken)
{
	const std::string base = textOf(address);
	AuthRequest request = makeRequest(config, "POST", base.empty() ? std::string() : joinUrl(base, path));
	request.bearerToken = textOf(accessToken);
	refuseUnless(request, checkToken(request.bearerToken));
	return request;
}

} // namespace auth
} // namespace norvo
