#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace NorvoTest
{

/**
 * A loopback address of its own for each test (127.x.y.z), so that test processes running side by side never meet on
 * the fixed ports of the devices and the server.
 */
inline std::string MakeRandomLoopbackAddress()
{
	static std::mt19937 Generator(std::random_device{}());
	std::uniform_int_distribution<int> Octet(1, 254);
	return "127." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator));
}

/**
 * Binds a peer of the test (`Bind` takes the address and says whether it could be bound) on a random loopback address,
 * trying a few in case another process already holds one. The bound address, or an empty string when none could be.
 */
template <typename FBind>
std::string BindOnRandomLoopbackAddress(FBind Bind)
{
	for (int Attempt = 0; Attempt < 10; ++Attempt)
	{
		std::string Address = MakeRandomLoopbackAddress();
		if (Bind(Address))
		{
			return Address;
		}
	}
	return std::string();
}

/**
 * Sets one variable of the process's environment, where the maker's libraries read their own configuration, and puts
 * back what it was. Set it while no other thread reads the environment (the libraries read it when called).
 */
class FScopedEnvironment
{
public:
	FScopedEnvironment(const char* InName, const std::string& Value)
		: Name(InName)
	{
		if (const char* Previous = getenv(Name))
		{
			bHadValue = true;
			PreviousValue = Previous;
		}
		Set(Value);
	}

	~FScopedEnvironment()
	{
		if (bHadValue)
		{
			setenv(Name, PreviousValue.c_str(), 1);
		}
		else
		{
			unsetenv(Name);
		}
	}

	FScopedEnvironment(const FScopedEnvironment&) = delete;
	FScopedEnvironment& operator=(const FScopedEnvironment&) = delete;

	void Set(const std::string& Value)
	{
		setenv(Name, Value.c_str(), 1);
	}

private:
	const char* Name;
	bool bHadValue = false;
	std::string PreviousValue;
};

/**
 * Takes what the process writes to its standard error, where the maker's libraries report what goes wrong, into a
 * file of its own for as long as it lives.
 */
class FStandardErrorCapture
{
public:
	FStandardErrorCapture()
	{
		char Path[] = "/tmp/NorvoStandardErrorXXXXXX";
		CaptureFd = mkstemp(Path);
		if (CaptureFd >= 0)
		{
			unlink(Path);
			fflush(stderr);
			SavedFd = dup(STDERR_FILENO);
			dup2(CaptureFd, STDERR_FILENO);
		}
	}

	~FStandardErrorCapture()
	{
		if (SavedFd >= 0)
		{
			fflush(stderr);
			dup2(SavedFd, STDERR_FILENO);
			close(SavedFd);
		}
		if (CaptureFd >= 0)
		{
			close(CaptureFd);
		}
	}

	FStandardErrorCapture(const FStandardErrorCapture&) = delete;
	FStandardErrorCapture& operator=(const FStandardErrorCapture&) = delete;

	std::string Text() const
	{
		std::string Captured;
		char Buffer[4096];
		ssize_t Read = 0;
		for (off_t Offset = 0; (Read = pread(CaptureFd, Buffer, sizeof(Buffer), Offset)) > 0; Offset += Read)
		{
			Captured.append(Buffer, static_cast<size_t>(Read));
		}
		return Captured;
	}

	size_t Count(const std::string& Line) const
	{
		const std::string Captured = Text();
		size_t Found = 0;
		for (size_t At = Captured.find(Line); At != std::string::npos; At = Captured.find(Line, At + 1))
		{
			++Found;
		}
		return Found;
	}

private:
	int CaptureFd = -1;
	int SavedFd = -1;
};

/** Polls `Condition` until it holds or `TimeoutMs` passed; for state that offers nothing to wait on. */
template <typename FCondition>
bool WaitUntil(FCondition Condition, int TimeoutMs)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
	while (!Condition())
	{
		if (std::chrono::steady_clock::now() >= Deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

/** Collects the (success, message) reports of a library callback, from whatever thread they come. */
class FResultLog
{
public:
	struct FEntry
	{
		bool bSuccess;
		std::string Message;
		std::thread::id Thread;
	};

	void Add(bool bSuccess, const char* Message)
	{
		// Notified under the lock: a waiter that returns may destroy the log at once.
		std::lock_guard<std::mutex> Lock(Mutex);
		Entries.push_back({bSuccess, Message ? Message : "", std::this_thread::get_id()});
		Changed.notify_all();
	}

	bool WaitFor(size_t Count, int TimeoutMs)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		return Changed.wait_for(Lock, std::chrono::milliseconds(TimeoutMs), [&] { return Entries.size() >= Count; });
	}

	std::vector<FEntry> Get()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Entries;
	}

private:
	std::mutex Mutex;
	std::condition_variable Changed;
	std::vector<FEntry> Entries;
};

/** A TCP peer that speaks lines: plays a recorder, a camera or a keyer for the library. */
class FLinePeer
{
public:
	~FLinePeer()
	{
		CloseConnection();
		if (ListenFd >= 0)
		{
			close(ListenFd);
		}
	}

	bool Listen(const std::string& Address, int Port)
	{
		ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		const int Reuse = 1;
		setsockopt(ListenFd, SOL_SOCKET, SO_REUSEADDR, &Reuse, sizeof(Reuse));
		sockaddr_in Endpoint{};
		Endpoint.sin_family = AF_INET;
		Endpoint.sin_port = htons(static_cast<uint16_t>(Port));
		inet_pton(AF_INET, Address.c_str(), &Endpoint.sin_addr);
		if (bind(ListenFd, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)) == 0 && listen(ListenFd, 4) == 0)
		{
			return true;
		}
		// Closed at once: a caller that tries another address calls Listen again.
		close(ListenFd);
		ListenFd = -1;
		return false;
	}

	bool Accept(int TimeoutMs)
	{
		pollfd Polled{ListenFd, POLLIN, 0};
		if (poll(&Polled, 1, TimeoutMs) != 1)
		{
			return false;
		}
		ConnectionFd = accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
		return ConnectionFd >= 0;
	}

	/** The next line, or "<timed out>" / "<closed>". */
	std::string ReadLine(int TimeoutMs)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
		for (;;)
		{
			const size_t End = Pending.find('\n');
			if (End != std::string::npos)
			{
				std::string Line = Pending.substr(0, End);
				Pending.erase(0, End + 1);
				return Line;
			}
			const int Left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count());
			pollfd Polled{ConnectionFd, POLLIN, 0};
			if (Left <= 0 || poll(&Polled, 1, Left) != 1)
			{
				return "<timed out>";
			}
			char Buffer[1024];
			const ssize_t Received = recv(ConnectionFd, Buffer, sizeof(Buffer), 0);
			if (Received <= 0)
			{
				return "<closed>";
			}
			Pending.append(Buffer, static_cast<size_t>(Received));
		}
	}

	bool SendLine(const std::string& Line)
	{
		const std::string Data = Line + "\n";
		return send(ConnectionFd, Data.data(), Data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Data.size());
	}

	void CloseConnection()
	{
		if (ConnectionFd >= 0)
		{
			close(ConnectionFd);
			ConnectionFd = -1;
		}
	}

private:
	int ListenFd = -1;
	int ConnectionFd = -1;
	std::string Pending;
};

/** A UDP socket bound to one address and port: plays another engine for the multi-engine server. */
class FUdpPeer
{
public:
	~FUdpPeer()
	{
		Close();
	}

	/** Binds `Address`:`Port`; port 0 takes any free one (see `GetPort`). */
	bool Bind(const std::string& Address, int Port)
	{
		Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		sockaddr_in Endpoint = MakeEndpoint(Address, Port);
		return bind(Fd, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)) == 0;
	}

	void Close()
	{
		if (Fd >= 0)
		{
			close(Fd);
			Fd = -1;
		}
	}

	/** The port the socket is bound to; 0 when it is not. */
	int GetPort() const
	{
		sockaddr_in Endpoint{};
		socklen_t Length = sizeof(Endpoint);
		return Fd >= 0 && getsockname(Fd, reinterpret_cast<sockaddr*>(&Endpoint), &Length) == 0 ? ntohs(Endpoint.sin_port) : 0;
	}

	bool SendTo(const std::string& Address, int Port, const char* Data, size_t Size)
	{
		sockaddr_in Endpoint = MakeEndpoint(Address, Port);
		return sendto(Fd, Data, Size, 0, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)) == static_cast<ssize_t>(Size);
	}

	bool SendTo(const std::string& Address, int Port, const std::string& Text)
	{
		return SendTo(Address, Port, Text.data(), Text.size());
	}

	/** The next datagram's text, or "<timed out>". */
	std::string Receive(int TimeoutMs)
	{
		pollfd Polled{Fd, POLLIN, 0};
		if (poll(&Polled, 1, TimeoutMs) != 1)
		{
			return "<timed out>";
		}
		char Buffer[512];
		const ssize_t Received = recv(Fd, Buffer, sizeof(Buffer), 0);
		return Received < 0 ? "<error>" : std::string(Buffer, static_cast<size_t>(Received));
	}

private:
	static sockaddr_in MakeEndpoint(const std::string& Address, int Port)
	{
		sockaddr_in Endpoint{};
		Endpoint.sin_family = AF_INET;
		Endpoint.sin_port = htons(static_cast<uint16_t>(Port));
		inet_pton(AF_INET, Address.c_str(), &Endpoint.sin_addr);
		return Endpoint;
	}

	int Fd = -1;
};

} // namespace NorvoTest
