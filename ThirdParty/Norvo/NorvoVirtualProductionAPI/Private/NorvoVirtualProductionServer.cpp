#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"

#include "LastError.h"
#include "LineChannel.h"
#include "NorvoInternal.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"
#include "RefusedSenders.h"
#include "ServerDatagram.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace norvo
{

namespace
{
// A broadcast waits at most this long for the server thread to send it.
constexpr auto SendTimeout = std::chrono::milliseconds(2000);
// The library's configuration of the address to listen on.
constexpr const char* BindAddressVariable = "NORVO_VP_SERVER_ADDRESS";
// A sender that is not an engine of the stage gets one line in this time.
constexpr auto RefusedSenderInterval = std::chrono::seconds(60);

bool isOnThisMachine(const in_addr& address)
{
	return (ntohl(address.s_addr) >> 24) == 127;
}

struct Outgoing
{
	std::string Text;
	bool bDone = false;
	bool bSent = false;
	std::string Error;
};
}

struct NORVO_INTERNAL NorvoVirtualProductionServer::State
{
	std::mutex Mutex;
	std::condition_variable Changed;
	NorvoVirtualProductionServerDelegate* Delegate = nullptr;
	uint16_t SendPort = 0;
	int Fd = -1;
	int WakePipe[2] = {-1, -1};
	std::thread Thread;
	std::thread::id ThreadId;
	bool bRunning = false;
	bool bStopping = false;
	std::deque<std::shared_ptr<Outgoing>> Queue;
	detail::RefusedSenders Refused{RefusedSenderInterval};

	void wake()
	{
		const char signal = 1;
		(void)!write(WakePipe[1], &signal, 1);
	}

	/**
	 * The server thread: binds the receive port on the configured address (or the one the engines call for), says
	 * whether it could through `bound` (empty, or the reason), and serves until stopped.
	 */
	void run(bool bConfigured, in_addr configuredAddress, uint16_t receivePort, std::promise<std::string> bound);
	/** Binds the receive port; the socket, or -1 with the reason. */
	int bindReceivePort(const in_addr& address, uint16_t receivePort, std::string& reason);
	/** Closes what the server holds and lets waiting broadcasts and `stop` go on; the lock is held. */
	void finishLocked();
	void serve();
	std::vector<in_addr> fetchEngineAddresses();
	bool sendToEngines(const std::string& text, std::string& error);
	void receive();
	void refuse(const in_addr& sender);
	void dispatch(const detail::ServerCommand& command, const sockaddr_in& sender);
	bool broadcast(const std::string& command);
};

void NorvoVirtualProductionServer::State::serve()
{
	for (;;)
	{
		pollfd polled[2] = {{Fd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
		if (poll(polled, 2, -1) < 0 && errno != EINTR)
		{
			break;
		}
		if (polled[1].revents & POLLIN)
		{
			char drained[64];
			(void)!read(WakePipe[0], drained, sizeof(drained));
		}
		std::deque<std::shared_ptr<Outgoing>> pending;
		{
			std::lock_guard<std::mutex> lock(Mutex);
			if (bStopping)
			{
				break;
			}
			pending.swap(Queue);
		}
		for (const std::shared_ptr<Outgoing>& outgoing : pending)
		{
			std::string error;
			const bool bSent = sendToEngines(outgoing->Text, error);
			std::lock_guard<std::mutex> lock(Mutex);
			outgoing->bSent = bSent;
			outgoing->Error = error;
			outgoing->bDone = true;
		}
		if (!pending.empty())
		{
			Changed.notify_all();
		}
		if (polled[0].revents & POLLIN)
		{
			receive();
		}
	}

	std::lock_guard<std::mutex> lock(Mutex);
	finishLocked();
}

void NorvoVirtualProductionServer::State::finishLocked()
{
	if (Fd >= 0)
	{
		close(Fd);
	}
	close(WakePipe[0]);
	close(WakePipe[1]);
	Fd = WakePipe[0] = WakePipe[1] = -1;
	for (const std::shared_ptr<Outgoing>& outgoing : Queue)
	{
		outgoing->Error = "The multi-engine server stopped";
		outgoing->bDone = true;
	}
	Queue.clear();
	Delegate = nullptr;
	bRunning = false;
	bStopping = false;
	Changed.notify_all();
}

void NorvoVirtualProductionServer::State::run(bool bConfigured, in_addr configuredAddress, uint16_t receivePort, std::promise<std::string> bound)
{
	in_addr address = configuredAddress;
	if (!bConfigured)
	{
		// Engines on this machine reach this one over loopback; only an engine elsewhere needs it on the network.
		inet_pton(AF_INET, "127.0.0.1", &address);
		for (const in_addr& engine : fetchEngineAddresses())
		{
			if (!isOnThisMachine(engine))
			{
				address.s_addr = htonl(INADDR_ANY);
			}
		}
	}
	std::string reason;
	const int fd = bindReceivePort(address, receivePort, reason);
	{
		std::lock_guard<std::mutex> lock(Mutex);
		Fd = fd;
		if (fd < 0)
		{
			finishLocked();
		}
	}
	bound.set_value(reason);
	if (fd >= 0)
	{
		serve();
	}
}

int NorvoVirtualProductionServer::State::bindReceivePort(const in_addr& address, uint16_t receivePort, std::string& reason)
{
	const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
	{
		reason = std::string("Cannot open a UDP socket: ") + strerror(errno);
		return -1;
	}
	sockaddr_in endpoint{};
	endpoint.sin_family = AF_INET;
	endpoint.sin_port = htons(receivePort);
	endpoint.sin_addr = address;
	if (bind(fd, reinterpret_cast<sockaddr*>(&endpoint), sizeof(endpoint)) != 0)
	{
		reason = "Cannot bind UDP port " + std::to_string(receivePort) + " on " + detail::formatIPv4(address) + ": " + strerror(errno);
		close(fd);
		return -1;
	}
	return fd;
}

std::vector<in_addr> NorvoVirtualProductionServer::State::fetchEngineAddresses()
{
	std::vector<in_addr> addresses;
	NorvoString text(static_cast<size_t>(0));
	if (!Delegate->getIpAddresses(text))
	{
		return addresses;
	}
	std::string current;
	const std::string all = std::string(text.c_str()) + ",";
	for (char character : all)
	{
		if (character != ',')
		{
			current += character;
			continue;
		}
		in_addr parsed{};
		if (detail::parseIPv4(current.c_str(), parsed))
		{
			addresses.push_back(parsed);
		}
		current.clear();
	}
	return addresses;
}

bool NorvoVirtualProductionServer::State::sendToEngines(const std::string& text, std::string& error)
{
	const std::vector<in_addr> engines = fetchEngineAddresses();
	if (engines.empty())
	{
		error = "No other engine is configured to receive the broadcast";
		return false;
	}
	bool bAllSent = true;
	for (const in_addr& engine : engines)
	{
		sockaddr_in endpoint{};
		endpoint.sin_family = AF_INET;
		endpoint.sin_port = htons(SendPort);
		endpoint.sin_addr = engine;
		if (sendto(Fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&endpoint), sizeof(endpoint)) != static_cast<ssize_t>(text.size()))
		{
			error = "Could not send to " + detail::formatIPv4(engine) + ": " + strerror(errno);
			bAllSent = false;
		}
	}
	return bAllSent;
}

void NorvoVirtualProductionServer::State::receive()
{
	char buffer[detail::MaxServerDatagram + 1];
	sockaddr_in sender{};
	socklen_t senderLength = sizeof(sender);
	// MSG_TRUNC gives the datagram's real length: one too long for the buffer is dropped, never read cut short.
	const ssize_t received = recvfrom(Fd, buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderLength);
	if (received <= 0 || static_cast<size_t>(received) > detail::MaxServerDatagram || sender.sin_family != AF_INET)
	{
		return;
	}
	// Only the engines this one is configured to work with may command it; the engine hears of the others.
	bool bKnownSender = false;
	for (const in_addr& engine : fetchEngineAddresses())
	{
		bKnownSender = bKnownSender || engine.s_addr == sender.sin_addr.s_addr;
	}
	detail::ServerCommand command;
	const bool bDecoded = detail::decodeServerDatagram(buffer, static_cast<size_t>(received), command);
	// A timecode query changes nothing: the devices of this machine that jam their timecode to the engine ask too.
	const bool bLocalTimecodeQuery = bDecoded && command.Command == detail::ServerCommand::Kind::TimecodeQuery && isOnThisMachine(sender.sin_addr);
	if (!bKnownSender && !bLocalTimecodeQuery)
	{
		refuse(sender.sin_addr);
		return;
	}
	if (bDecoded)
	{
		dispatch(command, sender);
	}
}

void NorvoVirtualProductionServer::State::refuse(const in_addr& sender)
{
	const int reported = Refused.count(sender.s_addr, detail::RefusedSenders::Clock::now());
	if (reported > 0)
	{
		detail::reportError("Dropped " + std::to_string(reported) + " datagram(s) from " + detail::formatIPv4(sender)
			+ ", which is not one of the configured engines");
	}
}

void NorvoVirtualProductionServer::State::dispatch(const detail::ServerCommand& command, const sockaddr_in& sender)
{
	using Kind = detail::ServerCommand::Kind;
	switch (command.Command)
	{
		case Kind::Play:
			Delegate->play();
			break;
		case Kind::Stop:
			Delegate->stop();
			break;
		case Kind::StartRecord:
			Delegate->startRecord();
			break;
		case Kind::StopRecord:
			Delegate->stopRecord();
			break;
		case Kind::TimecodeQuery:
		{
			const Timecode timecode = Delegate->getTimecode();
			char reply[128];
			const int length = snprintf(reply, sizeof(reply), "%stimecode %s %g", detail::ServerWirePrefix,
				detail::ValueTypeAccess::toString(timecode).c_str(), static_cast<double>(detail::ValueTypeAccess::rate(timecode.getRate())));
			if (length > 0 && static_cast<size_t>(length) < sizeof(reply))
			{
				sendto(Fd, reply, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&sender), sizeof(sender));
			}
			break;
		}
		// The decoder has checked each argument against its command's range.
		case Kind::SelectCamera:
			Delegate->selectCamera(static_cast<int>(command.Number));
			break;
		case Kind::SelectLevel:
			Delegate->selectLevel(static_cast<int>(command.Number));
			break;
		case Kind::TriggerAnimation:
			Delegate->triggerAnimation(static_cast<char>(static_cast<unsigned char>(command.Number)));
			break;
		case Kind::TriggerCustom:
			Delegate->triggerCustom(static_cast<uint8_t>(command.Number));
			break;
		case Kind::TriggerCustomEight:
			Delegate->triggerCustomEight(command.Wide);
			break;
		case Kind::TriggerCustomInt:
			Delegate->triggerCustomInt(static_cast<int>(command.Number));
			break;
	}
}

bool NorvoVirtualProductionServer::State::broadcast(const std::string& command)
{
	const std::string text = detail::ServerWirePrefix + command;
	std::unique_lock<std::mutex> lock(Mutex);
	if (!bRunning || bStopping)
	{
		return false;
	}
	if (std::this_thread::get_id() == ThreadId)
	{
		// A delegate callback that broadcasts: the server thread sends it itself.
		lock.unlock();
		std::string error;
		const bool bSent = sendToEngines(text, error);
		if (!bSent)
		{
			detail::reportError(error);
		}
		return bSent;
	}
	// Sent from the server thread, so that the delegate is only ever asked for the engines' addresses there.
	auto outgoing = std::make_shared<Outgoing>();
	outgoing->Text = text;
	Queue.push_back(outgoing);
	wake();
	if (!Changed.wait_for(lock, SendTimeout, [&] { return outgoing->bDone; }))
	{
		detail::reportError("The multi-engine server did not send the broadcast in time");
		return false;
	}
	if (!outgoing->bSent)
	{
		detail::reportError(outgoing->Error);
	}
	return outgoing->bSent;
}

NorvoVirtualProductionServer* NorvoVirtualProductionServer::instance()
{
	// Never destroyed: its thread must not outlive its state at process exit; callers stop it first.
	static NorvoVirtualProductionServer* const Instance = new NorvoVirtualProductionServer();
	return Instance;
}

NorvoVirtualProductionServer::NorvoVirtualProductionServer()
	: m_state(new State())
{
}

NorvoVirtualProductionServer::~NorvoVirtualProductionServer()
{
	stop();
	delete m_state;
}

bool NorvoVirtualProductionServer::start(NorvoVirtualProductionServerDelegate* delegate, uint16_t receivePort, uint16_t sendPort)
{
	State& state = *m_state;
	auto fail = [](const std::string& reason)
	{
		detail::reportError("The multi-engine server did not start: " + reason);
		return false;
	};
	std::future<std::string> bound;
	{
		std::lock_guard<std::mutex> lock(state.Mutex);
		if (state.bRunning)
		{
			return fail("it is already running");
		}
		// The thread of an earlier start has finished its work by now (it let go of the server before anything else).
		if (state.Thread.joinable())
		{
			state.Thread.join();
		}
		if (!delegate)
		{
			return fail("it needs a delegate");
		}
		if (sendPort == 0)
		{
			return fail("it needs the other engines' port");
		}
		const char* configured = getenv(BindAddressVariable);
		const bool bConfigured = configured && *configured;
		in_addr configuredAddress{};
		if (bConfigured && !detail::parseIPv4(configured, configuredAddress))
		{
			return fail(std::string(BindAddressVariable) + " \"" + configured + "\" is not an IPv4 address");
		}
		if (pipe2(state.WakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
		{
			return fail(std::string("cannot create its wake-up pipe: ") + strerror(errno));
		}
		state.Delegate = delegate;
		state.SendPort = sendPort;
		state.bRunning = true;
		state.bStopping = false;
		// The delegate is only ever called on the server's thread, so that thread finds the address to bind.
		std::promise<std::string> bindResult;
		bound = bindResult.get_future();
		state.Thread = std::thread([&state, bConfigured, configuredAddress, receivePort, result = std::move(bindResult)]() mutable
			{
				state.run(bConfigured, configuredAddress, receivePort, std::move(result));
			});
		state.ThreadId = state.Thread.get_id();
	}
	const std::string failure = bound.get();
	if (failure.empty())
	{
		return true;
	}
	std::thread ended;
	{
		// A stop that came meanwhile may have taken the thread already.
		std::lock_guard<std::mutex> lock(state.Mutex);
		ended = std::move(state.Thread);
	}
	if (ended.joinable())
	{
		ended.join();
	}
	return fail(failure);
}

void NorvoVirtualProductionServer::stop()
{
	State& state = *m_state;
	std::unique_lock<std::mutex> lock(state.Mutex);
	if (!state.bRunning)
	{
		return;
	}
	if (!state.bStopping)
	{
		state.bStopping = true;
		state.wake();
	}
	if (std::this_thread::get_id() == state.ThreadId)
	{
		// Stopped from a delegate callback: the thread ends, and cleans up, once the callback returns.
		if (state.Thread.joinable())
		{
			state.Thread.detach();
		}
		return;
	}
	if (state.Thread.joinable())
	{
		std::thread thread = std::move(state.Thread);
		lock.unlock();
		thread.join();
		return;
	}
	state.Changed.wait(lock, [&] { return !state.bRunning; });
}

bool NorvoVirtualProductionServer::broadcastPlay()
{
	return m_state->broadcast("play");
}

bool NorvoVirtualProductionServer::broadcastStop()
{
	return m_state->broadcast("stop");
}

bool NorvoVirtualProductionServer::broadcastStartRecord()
{
	return m_state->broadcast("startRecord");
}

bool NorvoVirtualProductionServer::broadcastStopRecord()
{
	return m_state->broadcast("stopRecord");
}

bool NorvoVirtualProductionServer::broadcastSelectCamera(int cameraIndex)
{
	return m_state->broadcast("selectCamera " + std::to_string(cameraIndex));
}

bool NorvoVirtualProductionServer::broadcastSelectLevel(int levelIndex)
{
	return m_state->broadcast("selectLevel " + std::to_string(levelIndex));
}

bool NorvoVirtualProductionServer::broadcastTriggerAnimation(char key)
{
	return m_state->broadcast("triggerAnimation " + std::to_string(static_cast<unsigned char>(key)));
}

bool NorvoVirtualProductionServer::broadcastTriggerCustom(uint8_t value)
{
	return m_state->broadcast("triggerCustom " + std::to_string(value));
}

bool NorvoVirtualProductionServer::broadcastTriggerCustomEight(uint64_t value)
{
	return m_state->broadcast("triggerCustomEight " + std::to_string(value));
}

bool NorvoVirtualProductionServer::broadcastTriggerCustomInt(int value)
{
	return m_state->broadcast("triggerCustomInt " + std::to_string(value));
}

} // namespace norvo
