#include "ServiceContext.h"

#include <chrono>

namespace norvo
{
namespace sim
{

void AccountBook::set(const ServiceAccounts& accounts)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_accounts = accounts;
}

void AccountBook::addUser(const std::string& name, const std::string& password)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_accounts.users[name] = password;
}

void AccountBook::addServiceToken(const std::string& token)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_accounts.serviceTokens.insert(token);
}

bool AccountBook::checkUser(const std::string& name, const std::string& password) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	const auto found = m_accounts.users.find(name);
	return found != m_accounts.users.end() && found->second == password;
}

bool AccountBook::isServiceToken(const std::string& token) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return !token.empty() && m_accounts.serviceTokens.count(token) > 0;
}

void FaultTable::set(const std::string& endpoint, const EndpointFault& fault)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (fault.count == 0)
	{
		m_faults.erase(endpoint);
		return;
	}
	m_faults[endpoint] = fault;
}

void FaultTable::clear()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_faults.clear();
}

EndpointFault FaultTable::takeForRequest(const std::string& endpoint)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	++m_requests[endpoint];
	m_changed.notify_all();
	const auto found = m_faults.find(endpoint);
	if (found == m_faults.end())
	{
		return EndpointFault();
	}
	EndpointFault fault = found->second;
	if (found->second.count > 0 && --found->second.count == 0)
	{
		m_faults.erase(found);
	}
	return fault;
}

int FaultTable::requestCount(const std::string& endpoint) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	const auto found = m_requests.find(endpoint);
	return found == m_requests.end() ? 0 : found->second;
}

bool FaultTable::waitForRequests(const std::string& endpoint, int count, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
		const auto found = m_requests.find(endpoint);
		return found != m_requests.end() && found->second >= count;
	});
}

void StallGate::wait()
{
	std::unique_lock<std::mutex> lock(m_mutex);
	if (m_closed)
	{
		return;
	}
	const unsigned long releasesAtStart = m_releases;
	++m_stalled;
	m_changed.notify_all();
	m_changed.wait_for(lock, std::chrono::minutes(10), [&] { return m_closed || m_releases != releasesAtStart; });
	--m_stalled;
	m_changed.notify_all();
}

void StallGate::releaseAll()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	++m_releases;
	m_changed.notify_all();
}

void StallGate::close()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_closed = true;
	m_changed.notify_all();
}

void StallGate::open()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_closed = false;
}

int StallGate::stalledCount() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_stalled;
}

bool StallGate::waitForStalled(int count, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_stalled >= count; });
}

} // namespace sim
} // namespace norvo
