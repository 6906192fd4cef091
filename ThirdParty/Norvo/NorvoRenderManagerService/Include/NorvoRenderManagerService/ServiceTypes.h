#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace norvo
{
namespace sim
{

/**
 * How one endpoint misbehaves. It applies to the next `count` requests of the endpoint, or to every request when
 * `count` is negative; the endpoint otherwise does its own work (issuing tokens included) before the status or the
 * body is replaced.
 */
struct EndpointFault
{
	/** The status to answer with instead of the endpoint's own; 0 keeps the endpoint's. */
	int status = 0;
	/** Answer `body` instead of the endpoint's own body. */
	bool replaceBody = false;
	std::string body;
	/** Hold the request until the service is told to release stalled requests, or stops; then answer. */
	bool stall = false;
	int count = -1;
};

/** Who may log in, and the service tokens that may be converted (as a studio's render-manager token is). */
struct ServiceAccounts
{
	/** User name to password. */
	std::map<std::string, std::string> users;
	std::set<std::string> serviceTokens;
};

/** Everything the service is started with. */
struct ServiceOptions
{
	/** A loopback address: 127.0.0.0/8 or ::1. */
	std::string address = "127.0.0.1";
	/** 0 for a port the system chooses. */
	int port = 0;
	ServiceAccounts accounts;
	/** How long an access token is good for. */
	int tokenLifetimeSeconds = 3600;
	/** Serve the control endpoints (faults, release, request counts) under /control. */
	bool control = true;
	/** Write one line per request (method, path, status, body length; never a body or a header) to stdout. */
	bool logRequests = false;
	/** Faults from the start, by endpoint name. */
	std::vector<std::pair<std::string, EndpointFault>> faults;
};

} // namespace sim
} // namespace norvo
