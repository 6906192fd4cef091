#include "NorvoRenderManagerService/RenderManagerService.h"

#include "Endpoints/Endpoints.h"
#include "Router.h"
#include "ServiceContext.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <stdio.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace norvo
{
namespace sim
{

namespace
{
// Enough workers that a few stalled requests never keep the others waiting.
const size_t kWorkerThreads = 16;
// Requests of the token and REST endpoints are small; anything larger is refused before a handler reads it.
const size_t kMaxRequestBytes = 64 * 1024;

bool isLoopbackAddress(const std::string& address)
{
	in_addr v4{};
	if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
	{
		return (ntohl(v4.s_addr) >> 24) == 127;
	}
	in6_addr v6{};
	return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string hostForUrl(const std::string& address)
{
	return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}
}

struct RenderManagerService::Impl
{
	ServiceContext context;
	std::mutex mutex;
	std::unique_ptr<httplib::Server> server;
	std::thread listener;
	int port = 0;

	void makeServer()
	{
		server = std::make_unique<httplib::Server>();
		server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
		server->set_payload_max_length(kMaxRequestBytes);
		// Another process must not share the port (the library's default would let it): the bind fails instead.
		server->set_socket_options([](socket_t sock) {
			int yes = 1;
			setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
		});
		server->set_read_timeout(5, 0);
		server->set_write_timeout(5, 0);
		if (context.options.logRequests)
		{
			server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
				printf("%s %s -> %d (%zu bytes)\n", request.method.c_str(), request.path.c_str(), response.status, response.body.size());
				fflush(stdout);
			});
		}
		Router router(*server, context);
		registerAuthEndpoints(router);
		registerProjectEndpoints(router);
		registerRecordingEndpoints(router);
		registerJobEndpoints(router);
		if (context.options.control)
		{
			registerControlEndpoints(router);
		}
	}
};

RenderManagerService::RenderManagerService(ServiceOptions options)
	: m_impl(std::make_unique<Impl>())
{
	m_impl->context.options = options;
	m_impl->context.accounts.set(options.accounts);
	m_impl->context.tokens.setLifetime(std::chrono::seconds(options.tokenLifetimeSeconds));
	for (const auto& fault : options.faults)
	{
		m_impl->context.faults.set(fault.first, fault.second);
	}
	for (const std::string& project : options.projects)
	{
		m_impl->context.store.addProject(project);
	}
}

RenderManagerService::~RenderManagerService()
{
	stop();
}

bool RenderManagerService::start(std::string* error)
{
	std::lock_guard<std::mutex> lock(m_impl->mutex);
	const ServiceOptions& options = m_impl->context.options;
	auto fail = [error](const std::string& reason) {
		if (error != nullptr)
		{
			*error = reason;
		}
		return false;
	};
	if (m_impl->server)
	{
		return fail("the service is running already");
	}
	if (!isLoopbackAddress(options.address))
	{
		return fail("the service only listens on a loopback address, not " + options.address);
	}
	m_impl->makeServer();
	m_impl->context.stalls.open();
	int port = options.port;
	if (port == 0)
	{
		port = m_impl->server->bind_to_any_port(options.address);
	}
	else if (!m_impl->server->bind_to_port(options.address, port))
	{
		port = -1;
	}
	if (port <= 0)
	{
		m_impl->server.reset();
		return fail("cannot listen on " + options.address + ":" + std::to_string(options.port));
	}
	m_impl->port = port;
	httplib::Server* server = m_impl->server.get();
	m_impl->listener = std::thread([server] { server->listen_after_bind(); });
	// Until its loop runs the server ignores stop(): a stop right after start would wait for ever.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

void RenderManagerService::stop()
{
	std::lock_guard<std::mutex> lock(m_impl->mutex);
	if (!m_impl->server)
	{
		return;
	}
	// Stalled handlers first: the server waits for its workers before it lets go.
	m_impl->context.stalls.close();
	m_impl->server->stop();
	if (m_impl->listener.joinable())
	{
		m_impl->listener.join();
	}
	m_impl->server.reset();
	m_impl->port = 0;
}

bool RenderManagerService::isRunning() const
{
	std::lock_guard<std::mutex> lock(m_impl->mutex);
	return m_impl->server != nullptr;
}

int RenderManagerService::port() const
{
	std::lock_guard<std::mutex> lock(m_impl->mutex);
	return m_impl->port;
}

std::string RenderManagerService::url() const
{
	return "http://" + hostForUrl(m_impl->context.options.address) + ":" + std::to_string(port());
}

void RenderManagerService::addUser(const std::string& name, const std::string& password)
{
	m_impl->context.accounts.addUser(name, password);
}

void RenderManagerService::addServiceToken(const std::string& token)
{
	m_impl->context.accounts.addServiceToken(token);
}

void RenderManagerService::setFault(const std::string& endpoint, const EndpointFault& fault)
{
	m_impl->context.faults.set(endpoint, fault);
}

void RenderManagerService::clearFaults()
{
	m_impl->context.faults.clear();
}

void RenderManagerService::releaseStalled()
{
	m_impl->context.stalls.releaseAll();
}

int RenderManagerService::stalledCount() const
{
	return m_impl->context.stalls.stalledCount();
}

bool RenderManagerService::waitForStalled(int count, int timeoutMs) const
{
	return m_impl->context.stalls.waitForStalled(count, timeoutMs);
}

int RenderManagerService::requestCount(const std::string& endpoint) const
{
	return m_impl->context.faults.requestCount(endpoint);
}

bool RenderManagerService::waitForRequests(const std::string& endpoint, int count, int timeoutMs) const
{
	return m_impl->context.faults.waitForRequests(endpoint, count, timeoutMs);
}

int RenderManagerService::addProject(const std::string& name)
{
	return m_impl->context.store.addProject(name);
}

std::vector<RecordingRecord> RenderManagerService::recordings() const
{
	return m_impl->context.store.recordings();
}

int RenderManagerService::addJob(const JobRecord& job)
{
	return m_impl->context.store.addJob(job);
}

std::vector<JobRecord> RenderManagerService::jobs() const
{
	return m_impl->context.store.jobsNewestFirst();
}

std::string RenderManagerService::accessTokenFamily(const std::string& token) const
{
	TokenFamily family;
	return m_impl->context.tokens.findAccess(token, family) ? familyName(family) : std::string();
}

} // namespace sim
} // namespace norvo
