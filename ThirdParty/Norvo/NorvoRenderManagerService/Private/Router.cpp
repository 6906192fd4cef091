#include "Router.h"

#include <nlohmann/json.hpp>

namespace norvo
{
namespace sim
{

Router::Router(httplib::Server& server, ServiceContext& context)
	: m_server(server)
	, m_context(context)
{
}

void Router::get(const std::string& endpoint, const std::string& pattern, EndpointHandler handler)
{
	m_server.Get(pattern, wrap(endpoint, std::move(handler)));
}

void Router::post(const std::string& endpoint, const std::string& pattern, EndpointHandler handler)
{
	m_server.Post(pattern, wrap(endpoint, std::move(handler)));
}

void Router::patch(const std::string& endpoint, const std::string& pattern, EndpointHandler handler)
{
	m_server.Patch(pattern, wrap(endpoint, std::move(handler)));
}

void Router::remove(const std::string& endpoint, const std::string& pattern, EndpointHandler handler)
{
	m_server.Delete(pattern, wrap(endpoint, std::move(handler)));
}

void Router::controlGet(const std::string& pattern, EndpointHandler handler)
{
	m_server.Get(pattern, wrapControl(std::move(handler)));
}

void Router::controlPost(const std::string& pattern, EndpointHandler handler)
{
	m_server.Post(pattern, wrapControl(std::move(handler)));
}

void Router::controlRemove(const std::string& pattern, EndpointHandler handler)
{
	m_server.Delete(pattern, wrapControl(std::move(handler)));
}

httplib::Server::Handler Router::wrap(const std::string& endpoint, EndpointHandler handler)
{
	ServiceContext& context = m_context;
	return [endpoint, handler = std::move(handler), &context](const httplib::Request& request, httplib::Response& response) {
		const EndpointFault fault = context.faults.takeForRequest(endpoint);
		if (fault.stall)
		{
			context.stalls.wait();
		}
		handler(request, response, context);
		if (fault.status != 0)
		{
			response.status = fault.status;
		}
		if (fault.replaceBody)
		{
			response.set_content(fault.body, "application/json");
		}
		// These answers have no body in HTTP: one sent anyway would be read as the start of the next reply.
		if (response.status == 204 || response.status == 304 || (response.status >= 100 && response.status < 200))
		{
			response.body.clear();
		}
	};
}

httplib::Server::Handler Router::wrapControl(EndpointHandler handler)
{
	ServiceContext& context = m_context;
	return [handler = std::move(handler), &context](const httplib::Request& request, httplib::Response& response) {
		handler(request, response, context);
	};
}

void replyJson(httplib::Response& response, int status, const std::string& json)
{
	response.status = status;
	response.set_content(json, "application/json");
}

void replyRefusal(httplib::Response& response, int status, const std::string& why)
{
	replyJson(response, status, nlohmann::json{{"detail", why}}.dump());
}

} // namespace sim
} // namespace norvo
