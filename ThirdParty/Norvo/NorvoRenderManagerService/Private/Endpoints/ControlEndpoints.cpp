#include "Endpoints.h"

#include "NorvoRenderManagerService/RequestParsing.h"
#include "Router.h"

#include <nlohmann/json.hpp>

namespace norvo
{
namespace sim
{

void registerControlEndpoints(Router& router)
{
	router.controlPost("/control/faults", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		std::string endpoint;
		EndpointFault fault;
		std::string error;
		if (!parseFaultSpec(request.body, endpoint, fault, error))
		{
			replyRefusal(response, 400, error);
			return;
		}
		context.faults.set(endpoint, fault);
		response.status = 204;
	});
	router.controlRemove("/control/faults", [](const httplib::Request&, httplib::Response& response, ServiceContext& context) {
		context.faults.clear();
		response.status = 204;
	});
	router.controlPost("/control/release", [](const httplib::Request&, httplib::Response& response, ServiceContext& context) {
		context.stalls.releaseAll();
		response.status = 204;
	});
	router.controlGet(R"(/control/requests/([A-Za-z0-9_]+))", [](const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
		replyJson(response, 200, nlohmann::json{{"count", context.faults.requestCount(request.matches[1])}}.dump());
	});
}

} // namespace sim
} // namespace norvo
