#pragma once

#include "ServiceContext.h"

#include <httplib.h>

#include <functional>
#include <string>

namespace norvo
{
namespace sim
{

using EndpointHandler = std::function<void(const httplib::Request& request, httplib::Response& response, ServiceContext& context)>;

/**
 * Puts endpoints on the server under their names: every request of a named endpoint is counted and goes through the
 * endpoint's fault (stall first, then the handler, then the replaced status or body). Control endpoints skip all that.
 */
class Router
{
public:
	Router(httplib::Server& server, ServiceContext& context);

	void get(const std::string& endpoint, const std::string& pattern, EndpointHandler handler);
	void post(const std::string& endpoint, const std::string& pattern, EndpointHandler handler);
	void patch(const std::string& endpoint, const std::string& pattern, EndpointHandler handler);
	void remove(const std::string& endpoint, const std::string& pattern, EndpointHandler handler);

	void controlGet(const std::string& pattern, EndpointHandler handler);
	void controlPost(const std::string& pattern, EndpointHandler handler);
	void controlRemove(const std::string& pattern, EndpointHandler handler);

	ServiceContext& context() { return m_context; }

private:
	httplib::Server::Handler wrap(const std::string& endpoint, EndpointHandler handler);
	httplib::Server::Handler wrapControl(EndpointHandler handler);

	httplib::Server& m_server;
	ServiceContext& m_context;
};

/** Answers with a JSON body. */
void replyJson(httplib::Response& response, int status, const std::string& json);
/** Answers {"detail": <why>} with the status. */
void replyRefusal(httplib::Response& response, int status, const std::string& why);

} // namespace sim
} // namespace norvo
