#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"

#include "KynmarConnection.h"
#include "LastError.h"
#include "NorvoInternal.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

namespace norvo
{
namespace NorvoHardware
{

namespace
{
constexpr auto CreateTimeout = std::chrono::milliseconds(1000);
// Discovery asks many addresses; a short answer time keeps a list with silent addresses quick.
constexpr auto DiscoveryProbeTimeout = std::chrono::milliseconds(500);
}

struct NORVO_INTERNAL NorvoKynmarManager::State
{
	std::mutex Mutex;
	/** Every device ever made, by dotted address; never removed, so handed-out pointers stay valid. */
	std::map<std::string, NorvoKynmar*> Devices;
	std::vector<NorvoKynmar*> Created;
	std::vector<NorvoKynmar*> Discovered;
	bool bDiscovering = false;

	std::vector<NorvoKynmar*> listLocked() const
	{
		std::vector<NorvoKynmar*> list = Created;
		for (NorvoKynmar* device : Discovered)
		{
			if (std::find(list.begin(), list.end(), device) == list.end())
			{
				list.push_back(device);
			}
		}
		return list;
	}

	/**
	 * The device at `address` once it answered as a Kynmar; made and registered on first success. The network exchange
	 * runs without the manager's lock, so a slow device never holds up other callers.
	 */
	NorvoKynmar* connect(const in_addr& address, detail::Clock::time_point deadline, std::string& error)
	{
		const std::string key = detail::formatIPv4(address);
		NorvoKynmar* existing = nullptr;
		{
			std::lock_guard<std::mutex> lock(Mutex);
			auto found = Devices.find(key);
			if (found != Devices.end())
			{
				existing = found->second;
			}
		}
		if (existing)
		{
			return existing->m_connection->greet(deadline, error) ? existing : nullptr;
		}

		NorvoKynmar::Connection* connection = new NorvoKynmar::Connection(address, KynmarPort);
		if (!connection->greet(deadline, error))
		{
			delete connection;
			return nullptr;
		}
		// A device is handed out with its state read, so its getters have something to answer with from the start.
		connection->refresh(deadline);
		std::lock_guard<std::mutex> lock(Mutex);
		// Another thread may have made this address's device while we were talking to it: keep the first one.
		auto found = Devices.find(key);
		if (found != Devices.end())
		{
			delete connection;
			return found->second;
		}
		connection->startRefreshing();
		NorvoKynmar* device = new NorvoKynmar(connection);
		Devices.emplace(key, device);
		return device;
	}
};

NorvoKynmarManager* NorvoKynmarManager::instance()
{
	// Never destroyed: devices handed out stay valid up to the very end of the process, and a discovery thread still
	// running at exit finds its manager intact.
	static NorvoKynmarManager* const Instance = new NorvoKynmarManager();
	return Instance;
}

NorvoKynmarManager::NorvoKynmarManager()
	: m_state(new State())
{
}

NorvoKynmarManager::~NorvoKynmarManager()
{
	delete m_state;
}

bool NorvoKynmarManager::createAndInitKynmar(NorvoKynmar*& outKynmar, const char* address)
{
	outKynmar = nullptr;
	if (!address || !*address)
	{
		detail::setLastError("No address given");
		return false;
	}
	in_addr parsed{};
	if (!detail::parseIPv4(address, parsed))
	{
		detail::setLastError(std::string("\"") + address + "\" is not an IPv4 address");
		return false;
	}
	std::string error;
	NorvoKynmar* device = m_state->connect(parsed, detail::Clock::now() + CreateTimeout, error);
	if (!device)
	{
		detail::setLastError(error);
		return false;
	}
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		if (std::find(m_state->Created.begin(), m_state->Created.end(), device) == m_state->Created.end())
		{
			m_state->Created.push_back(device);
		}
	}
	outKynmar = device;
	return true;
}

bool NorvoKynmarManager::getLastErrorMessage(NorvoString& message)
{
	return detail::ValueTypeAccess::fill(message, detail::getLastError().c_str());
}

bool NorvoKynmarManager::discover(ResultCallback callback)
{
	const std::vector<std::string> addresses = detail::splitAddressList(getenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES"));
	bool bRefused = false;
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		bRefused = m_state->bDiscovering;
		if (!bRefused)
		{
			m_state->bDiscovering = true;
			stopDiscovery = false;
		}
	}
	if (bRefused)
	{
		detail::setLastError("A Kynmar discovery is already running");
		if (callback)
		{
			callback(false, detail::getLastError().c_str());
		}
		return false;
	}

	std::thread([this, addresses, callback]
		{
			std::vector<NorvoKynmar*> found;
			std::string failure;
			// A list with an address that is none asks nobody.
			std::vector<in_addr> parsedAddresses;
			for (const std::string& address : addresses)
			{
				in_addr parsed{};
				if (failure.empty() && !detail::parseIPv4(address.c_str(), parsed))
				{
					failure = "The discovery address \"" + address + "\" is not an IPv4 address";
				}
				parsedAddresses.push_back(parsed);
			}
			for (size_t index = 0; failure.empty() && index < parsedAddresses.size() && !stopDiscovery; ++index)
			{
				std::string error;
				if (NorvoKynmar* device = m_state->connect(parsedAddresses[index], detail::Clock::now() + DiscoveryProbeTimeout, error))
				{
					found.push_back(device);
				}
			}
			const bool bAbandoned = stopDiscovery;
			const bool bSucceeded = !bAbandoned && failure.empty();
			{
				std::lock_guard<std::mutex> lock(m_state->Mutex);
				if (bSucceeded)
				{
					m_state->Discovered = found;
				}
				m_state->bDiscovering = false;
			}
			if (bAbandoned || !callback)
			{
				return;
			}
			if (!bSucceeded)
			{
				callback(false, failure.c_str());
				return;
			}
			const std::string message = "Found " + std::to_string(found.size()) + " Kynmar(s) at " + std::to_string(addresses.size()) + " address(es)";
			callback(true, message.c_str());
		})
		.detach();
	return true;
}

int NorvoKynmarManager::getKynmarCount()
{
	std::lock_guard<std::mutex> lock(m_state->Mutex);
	return static_cast<int>(m_state->listLocked().size());
}

NorvoKynmar* NorvoKynmarManager::getKynmarAtIndex(int index)
{
	std::lock_guard<std::mutex> lock(m_state->Mutex);
	const std::vector<NorvoKynmar*> list = m_state->listLocked();
	if (index < 0 || index >= static_cast<int>(list.size()))
	{
		return nullptr;
	}
	return list[static_cast<size_t>(index)];
}

} // namespace NorvoHardware
} // namespace norvo
