#include "NorvoVirtualProductionAPI/KeyerManager.h"

#include "LastError.h"
#include "NorvoInternal.h"
#include "LineChannel.h"

#include <stdlib.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace norvo
{
namespace Video
{

namespace
{
constexpr auto KeyerTimeout = std::chrono::milliseconds(1000);
}

struct NORVO_INTERNAL KeyerManager::State
{
	std::mutex Mutex;
	std::map<std::string, std::shared_ptr<detail::LineChannel>> Keyers;

	/** Connects the keyer at `address` on a thread of the library; a keyer that does not answer is reported. */
	void connect(const std::string& address);
};

KeyerManager* KeyerManager::instance()
{
	// Never destroyed: connection threads may still report while the process ends.
	static KeyerManager* const Instance = new KeyerManager();
	return Instance;
}

KeyerManager::KeyerManager()
	: m_state(new State())
{
	for (const std::string& address : detail::splitAddressList(getenv("NORVO_KEYER_ADDRESSES")))
	{
		m_state->connect(address);
	}
}

KeyerManager::~KeyerManager()
{
	delete m_state;
}

void KeyerManager::State::connect(const std::string& address)
{
	in_addr parsed{};
	if (!detail::parseIPv4(address.c_str(), parsed))
	{
		detail::reportError("The keyer address \"" + address + "\" is not an IPv4 address");
		return;
	}
	State* state = this;
	std::thread([state, parsed]
		{
			const std::string addressText = detail::formatIPv4(parsed);
			const auto deadline = detail::Clock::now() + KeyerTimeout;
			auto channel = std::make_shared<detail::LineChannel>();
			std::string reason;
			std::string answer;
			bool bConnected = channel->connect(parsed, KeyerPort, deadline, reason) && channel->sendLine("HELLO", deadline, reason)
				&& channel->readLine(answer, deadline, reason);
			if (bConnected && answer.compare(0, 3, "OK ") != 0)
			{
				bConnected = false;
				reason = answer.compare(0, 4, "ERR ") == 0 ? answer.substr(4) : "unexpected answer \"" + answer + "\"";
			}
			if (!bConnected)
			{
				detail::reportError("Could not connect to the keyer at " + addressText + ": " + reason);
				return;
			}
			std::lock_guard<std::mutex> lock(state->Mutex);
			state->Keyers[addressText] = channel;
		})
		.detach();
}

void KeyerManager::disconnectAll()
{
	std::map<std::string, std::shared_ptr<detail::LineChannel>> keyers;
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		keyers.swap(m_state->Keyers);
	}
	for (auto& entry : keyers)
	{
		entry.second->close();
	}
}

} // namespace Video
} // namespace norvo
