#include "RestAccess.h"

#include "NorvoRenderManagerService/RequestParsing.h"
#include "Router.h"

#include <stdlib.h>

namespace norvo
{
namespace sim
{

bool requireRenderManagerAccess(const httplib::Request& request, httplib::Response& response, ServiceContext& context)
{
	std::string token;
	if (!parseBearer(request.get_header_value("Authorization"), token))
	{
		replyRefusal(response, 401, "a bearer token is required");
		return false;
	}
	TokenFamily family;
	if (!context.tokens.findAccess(token, family) || family != TokenFamily::RenderManager)
	{
		replyRefusal(response, 401, "the token is no render-manager access token, or it expired");
		return false;
	}
	return true;
}

std::string jsonText(const nlohmann::json& value)
{
	return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int capturedId(const httplib::Request& request, size_t index)
{
	return atoi(request.matches[index].str().c_str());
}

} // namespace sim
} // namespace norvo
