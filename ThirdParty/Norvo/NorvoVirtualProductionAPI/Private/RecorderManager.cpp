/*
 * Keeps one shared list of recorders, one entry per IPv4 address, each with its own line channel
 * to RecorderPort, and sends them text commands. connectAllRecorders parses the addresses and
 * reuses or adds entries under the manager mutex. It then connects them on a detached thread and
 * reports each result through the callback. recordAll and stopAll copy the list and send one
 * command line to each recorder in turn, connecting first where needed; only an answer starting
 * with "200" counts as accepted. Each recorder's own mutex keeps its channel to one user at a
 * time.
 */
#include "NorvoVirtualProductionAPI/RecorderManager.h"

#include "LastError.h"
#include "NorvoInternal.h"
#include "LineChannel.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace norvo
{
namespace Video
{

namespace
{
// One deadline covers a whole exchange: connecting, sending and reading the answer together get
// one second, not one second each.
constexpr auto RecorderTimeout = std::chrono::milliseconds(1000);

// Held by shared pointers in the list, in snapshots and in the connect thread, so an entry stays
// alive while any of them still uses it.
struct Recorder
{
	explicit Recorder(const in_addr& address)
		: Address(address)
		, AddressText(detail::formatIPv4(address))
	{
	}

	/** Connects when not connected yet (or no longer); on failure `error` names the recorder. */
	bool ensureConnected(detail::Clock::time_point deadline, std::string& error)
	{
		std::string reason;
		// Both callers hold Mutex. A channel closed after a failed exchange is reopened here on
		// the next call.
		if (!Channel.isOpen() && !Channel.connect(Address, RecorderManager::RecorderPort, deadline, reason))
		{
			error = AddressText + ": " + reason;
			return false;
		}
		return true;
	}

	/** One command and its answer: true when the recorder accepted ("200 ..."); `message` says what happened. */
	bool command(const std::string& line, std::string& message)
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const auto deadline = detail::Clock::now() + RecorderTimeout;
		if (!ensureConnected(deadline, message))
		{
			return false;
		}
		std::string reason;
		std::string answer;
		// Any send or read failure closes the channel, so the next command starts on a fresh
		// connection instead of one in an unknown state.
		if (!Channel.sendLine(line, deadline, reason) || !Channel.readLine(answer, deadline, reason))
		{
			Channel.close();
			message = AddressText + ": " + reason;
			return false;
		}
		// An answer shorter than three characters, or with any other code, is refused and passed
		// on whole as the message.
		if (answer.compare(0, 3, "200") != 0)
		{
			message = AddressText + ": " + answer;
			return false;
		}
		message = AddressText;
		return true;
	}

	const in_addr Address;
	const std::string AddressText;
	std::mutex Mutex;
	detail::LineChannel Channel;
};
}

struct NORVO_INTERNAL RecorderManager::State
{
	std::mutex Mutex;
	std::vector<std::shared_ptr<Recorder>> Recorders;

	// Copies the list under the lock so that commands run without holding the manager mutex; a
	// slow recorder holds up only its own mutex.
	std::vector<std::shared_ptr<Recorder>> snapshot()
	{
		std::lock_guard<std::mutex> lock(Mutex);
		return Recorders;
	}

	// Every recorder is tried even after one fails. For example, with three recorders where the
	// second times out, the callback gets true, false, true; the last error is the second's
	// message; the result is false.
	bool commandAll(const std::string& line, const ResultCallback& callback)
	{
		const std::vector<std::shared_ptr<Recorder>> recorders = snapshot();
		if (recorders.empty())
		{
			detail::setLastError("No recorder is connected");
			if (callback)
			{
				callback(false, detail::getLastError().c_str());
			}
			return false;
		}
		bool bAllAccepted = true;
		for (const std::shared_ptr<Recorder>& recorder : recorders)
		{
			std::string message;
			const bool bAccepted = recorder->command(line, message);
			bAllAccepted = bAllAccepted && bAccepted;
			if (!bAccepted)
			{
				detail::setLastError(message);
			}
			if (callback)
			{
				callback(bAccepted, message.c_str());
			}
		}
		return bAllAccepted;
	}
};

RecorderManager* RecorderManager::instance()
{
	// Never destroyed: connection threads may still report while the process ends.
	static RecorderManager* const Instance = new RecorderManager();
	return Instance;
}

RecorderManager::RecorderManager()
	: m_state(new State())
{
}

RecorderManager::~RecorderManager()
{
	delete m_state;
}

bool RecorderManager::connectAllRecorders(const NorvoList& addresses, ResultCallback callback, RecorderType type)
{
	// Any other type fails at once, both through the last error and through the callback.
	if (type != RecorderType::HyperDeck)
	{
		detail::setLastError("Unknown recorder type " + std::to_string(static_cast<int>(type)));
		if (callback)
		{
			callback(false, detail::getLastError().c_str());
		}
		return false;
	}

	std::vector<std::shared_ptr<Recorder>> toConnect;
	std::vector<std::string> unusable;
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		// An address already known maps to its existing Recorder, so its open connection is kept
		// rather than replaced.
		for (int index = 0; index < detail::ValueTypeAccess::size(addresses); ++index)
		{
			in_addr parsed{};
			const char* address = detail::ValueTypeAccess::at(addresses, index)->c_str();
			if (!detail::parseIPv4(address, parsed))
			{
				unusable.push_back(std::string("\"") + address + "\" is not an IPv4 address");
				continue;
			}
			std::shared_ptr<Recorder> recorder;
			for (const std::shared_ptr<Recorder>& known : m_state->Recorders)
			{
				if (known->Address.s_addr == parsed.s_addr)
				{
					recorder = known;
				}
			}
			if (!recorder)
			{
				recorder = std::make_shared<Recorder>(parsed);
				m_state->Recorders.push_back(recorder);
			}
			toConnect.push_back(recorder);
		}
	}

	// Returns true before any connection is tried; per-address results come only through the
	// callback, unusable addresses first. The copied shared pointers keep recorders alive even if
	// disconnectAll empties the list meanwhile.
	std::thread([toConnect, unusable, callback]
		{
			for (const std::string& reason : unusable)
			{
				if (callback)
				{
					callback(false, reason.c_str());
				}
			}
			for (const std::shared_ptr<Recorder>& recorder : toConnect)
			{
				std::string message;
				bool bConnected;
				{
					// Takes the same mutex as command, so a connect and a command never use the
					// channel at the same time.
					std::lock_guard<std::mutex> lock(recorder->Mutex);
					bConnected = recorder->ensureConnected(detail::Clock::now() + RecorderTimeout, message);
				}
				if (bConnected)
				{
					// On success the message is just the address, as command reports it.
					message = recorder->AddressText;
				}
				if (callback)
				{
					callback(bConnected, message.c_str());
				}
			}
		})
		.detach();
	return true;
}

bool RecorderManager::recordAll(const char* clipName, ResultCallback callback)
{
	// A null name becomes empty and is refused. A CR or LF would end the command line early and
	// send the rest as a line of its own.
	const std::string name = clipName ? clipName : "";
	if (name.empty() || name.find_first_of("\r\n") != std::string::npos)
	{
		detail::setLastError("\"" + name + "\" cannot be a clip name");
		if (callback)
		{
			callback(false, detail::getLastError().c_str());
		}
		return false;
	}
	// For example, clip name "shot1" sends "record: name: shot1".
	return m_state->commandAll("record: name: " + name, callback);
}

bool RecorderManager::stopAll(ResultCallback callback)
{
	return m_state->commandAll("stop", callback);
}

void RecorderManager::disconnectAll()
{
	std::vector<std::shared_ptr<Recorder>> recorders;
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		// The list is swapped out under the manager mutex. Each channel is then closed under its
		// own mutex, so a command already in progress finishes first.
		recorders.swap(m_state->Recorders);
	}
	for (const std::shared_ptr<Recorder>& recorder : recorders)
	{
		std::lock_guard<std::mutex> lock(recorder->Mutex);
		recorder->Channel.close();
	}
}

} // namespace Video
} // namespace norvo
