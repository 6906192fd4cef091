#include "Endpoints.h"

#include "NorvoRenderManagerService/RequestParsing.h"
#include "Router.h"

#include <nlohmann/json.hpp>

namespace norvo
{
namespace sim
{

namespace
{
void replyPair(httplib::Response& response, const TokenPair& pair, const ServiceContext& context)
{
	const nlohmann::json body = {
		{"access_token", pair.accessToken},
		{"refresh_token", pair.refreshToken},
		{"token_type", "Bearer"},
		{"expires_in", context.tokens.lifetime().count()},
	};
	replyJson(response, 200, body.dump());
}

/** The bearer token of the request, or empty (after answering 401) when there is none. */
std::string requireBearer(const httplib::Request& request, httplib::Response& response)
{
	std::string token;
	if (!parseBearer(request.get_header_value("Authorization"), token))
	{
		replyRefusal(response, 401, "a bearer token is required");
		return std::string();
	}
	return token;
}

void login(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	LoginRequest credentials;
	if (!parseLoginBody(request.body, credentials))
	{
		replyRefusal(response, 400, "the body must be a JSON object with the strings \"username\" and \"password\"");
		return;
	}
	if (!context.accounts.checkUser(credentials.username, credentials.password))
	{
		replyRefusal(response, 401, "unknown user name or wrong password");
		return;
	}
	replyPair(response, context.tokens.issue(TokenFamily::Login), context);
}

void refresh(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	std::string refreshToken;
	if (!parseRefreshBody(request.body, refreshToken))
	{
		replyRefusal(response, 400, "the body must be a JSON object with the string \"refresh_token\"");
		return;
	}
	TokenPair pair;
	if (!context.tokens.refresh(refreshToken, pair))
	{
		replyRefusal(response, 401, "unknown or used refresh token");
		return;
	}
	replyPair(response, pair, context);
}

void verify(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	const std::string token = requireBearer(request, response);
	TokenFamily family;
	if (token.empty())
	{
		return;
	}
	if (!context.tokens.findAccess(token, family))
	{
		replyRefusal(response, 401, "unknown or expired access token");
		return;
	}
	replyJson(response, 200, nlohmann::json{{"active", true}, {"family", familyName(family)}}.dump());
}

/** A conversion issues a pair of `target` for a service token, or for an access token of the accepted families. */
void convert(const httplib::Request& request, httplib::Response& response, ServiceContext& context, TokenFamily target)
{
	const std::string token = requireBearer(request, response);
	if (token.empty())
	{
		return;
	}
	TokenFamily family;
	const bool bAccepted = context.accounts.isServiceToken(token)
		|| (context.tokens.findAccess(token, family) && (family == TokenFamily::Login || (target == TokenFamily::Lens && family == TokenFamily::RenderManager)));
	if (!bAccepted)
	{
		replyRefusal(response, 401, "the token cannot be converted");
		return;
	}
	replyPair(response, context.tokens.issue(target), context);
}
}

void registerAuthEndpoints(Router& router)
{
	router.post("login", "/auth/v1/token", &login);
	router.post("refresh", "/auth/v1/token/refresh", &refresh);
	router.get("verify", "/auth/v1/verify", &verify);
	router.post("convert", "/auth/v1/convert", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		convert(request, response, context, TokenFamily::RenderManager);
	});
	router.post("convert_lens", "/auth/v1/convert/lens", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		convert(request, response, context, TokenFamily::Lens);
	});
}

} // namespace sim
} // namespace norvo
