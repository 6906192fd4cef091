#include "NorvoVirtualProductionAPI/KeyerManager.h"

#include "LastError.h"
#include "NorvoInternal.h"
#include "LineChannel.h"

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
}

KeyerManager::~KeyerManager()
{
	delete m_state;
}

bool KeyerManager::connectKeyer(const char* address, ResultCallback callback)
{
	in_addr parsed{};
	if (!detail::parseIPv4(address, parsed))
	{
		detail::setLastError(std::string("\"") + (address ? address : "") + "\" is not an IPv4 address");
		if (callback)
		{
			callback(false, detail::getLastError().c_str());
		}
		return false;
	}
	State* state = m_state;
	std::thread([state, parsed, callback]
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
			if (bConnected)
			{
				std::lock_guard<std::mutex> lock(state->Mutex);
				state->Keyers[addressText] = channel;
			}
			if (callback)
			{
				const std::string message = bConnected ? answer.substr(3) : "Could not connect to the keyer at " + addressText + ": " + reason;
				callback(bConnected, message.c_str());
			}
		})
		.detach();
	return true;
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

int KeyerManager::getConnectedKeyerCount()
{
	std::lock_guard<std::mutex> lock(m_state->Mutex);
	return static_cast<int>(m_state->Keyers.size());
}

} // namespace Video
} // namespace norvo
