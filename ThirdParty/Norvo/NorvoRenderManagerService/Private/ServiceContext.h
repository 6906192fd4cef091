#pragma once

#include "NorvoRenderManagerService/ServiceTypes.h"
#include "RenderStore.h"
#include "TokenStore.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace norvo
{
namespace sim
{

/** Users and service tokens; thread-safe. */
class AccountBook
{
public:
	void set(const ServiceAccounts& accounts);
	void addUser(const std::string& name, const std::string& password);
	void addServiceToken(const std::string& token);
	bool checkUser(const std::string& name, const std::string& password) const;
	bool isServiceToken(const std::string& token) const;

private:
	mutable std::mutex m_mutex;
	ServiceAccounts m_accounts;
};

/** The faults of every endpoint, and what each endpoint received; thread-safe. */
class FaultTable
{
public:
	void set(const std::string& endpoint, const EndpointFault& fault);
	void clear();
	/** Counts the request and hands back the fault that applies to it (a default fault when none does). */
	EndpointFault takeForRequest(const std::string& endpoint);
	int requestCount(const std::string& endpoint) const;
	bool waitForRequests(const std::string& endpoint, int count, int timeoutMs) const;

private:
	mutable std::mutex m_mutex;
	mutable std::condition_variable m_changed;
	std::map<std::string, EndpointFault> m_faults;
	std::map<std::string, int> m_requests;
};

/** Where stalled requests wait until they are released or the service stops; thread-safe. */
class StallGate
{
public:
	/** Blocks until releaseAll or close; the longest a request is held regardless is ten minutes. */
	void wait();
	void releaseAll();
	/** Releases everything and lets no request wait any more (the service is stopping). */
	void close();
	/** Lets requests wait again (the service starts). */
	void open();
	int stalledCount() const;
	bool waitForStalled(int count, int timeoutMs) const;

private:
	mutable std::mutex m_mutex;
	mutable std::condition_variable m_changed;
	unsigned long m_releases = 0;
	int m_stalled = 0;
	bool m_closed = false;
};

/** What every endpoint group works with. */
struct ServiceContext
{
	ServiceOptions options;
	AccountBook accounts;
	TokenStore tokens;
	RenderStore store;
	FaultTable faults;
	StallGate stalls;
};

} // namespace sim
} // namespace norvo
