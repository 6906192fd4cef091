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

/** A project the render manager knows, looked up by its name (the engine's project name). */
struct ProjectRecord
{
	int id = 0;
	std::string name;
};

/** A recording: opened when a take starts, stopped when it ends. */
struct RecordingRecord
{
	int id = 0;
	bool stopped = false;
	/** Stop requests received for it, the refused repeats included. */
	int stopRequests = 0;
	/** What the first stop request said: the take's name and the plugin's version. */
	std::string name;
	std::string pluginVersion;
};

/** A render job as the job list shows it. */
struct JobRecord
{
	int id = 0;
	std::string name;
	/** The project's name. */
	std::string project;
	std::string camera;
	int progress = 0;
	int frames = 0;
	double timeElapsed = 0.0;
	double timeRemaining = 0.0;
	/** When the job was received, ISO 8601 in UTC; filled in when left empty. */
	std::string receiveDate;
	/** The status code: A, Cl, Cp, Dl, Dd, F, Pr, Pb, Q, R or Sb. */
	std::string status = "Q";
	int user = 0;
	std::string preview;
	std::string rendererIp;
	std::string rendererName;
	/** The recording the job belongs to; -1 for none. */
	int recording = -1;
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
	/** Projects known from the start, by name; their ids count from 1 in this order. */
	std::vector<std::string> projects;
};

} // namespace sim
} // namespace norvo
