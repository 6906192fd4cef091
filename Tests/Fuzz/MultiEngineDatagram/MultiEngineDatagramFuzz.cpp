#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServerDelegate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Each input is one datagram to the running server, sent by a configured engine. The server answers "timecode?" to
// whoever asked; a second configured engine (another loopback address) asks it after every input, and its answer
// shows the input's datagram was handled, since the server handles datagrams one after another.

namespace
{
	constexpr const char* FuzzedEngine = "127.0.0.1";
	constexpr const char* SyncEngine = "127.0.0.2";

	struct FEngineDelegate : norvo::NorvoVirtualProductionServerDelegate
	{
		std::atomic<int> Calls {0};

		void play() override { ++Calls; }
		void stop() override { ++Calls; }
		void startRecord() override { ++Calls; }
		void stopRecord() override { ++Calls; }
		void selectCamera(int) override { ++Calls; }
		void selectLevel(int) override { ++Calls; }
		void triggerAnimation(char) override { ++Calls; }
		void triggerCustom(uint8_t) override { ++Calls; }
		void triggerCustomEight(uint64_t) override { ++Calls; }
		void triggerCustomInt(int) override { ++Calls; }
		norvo::Timecode getTimecode() override { return norvo::Timecode(1, 2, 3, 4, norvo::FrameRate(25.0f)); }
		bool getIpAddresses(norvo::NorvoString& IpAddresses) override
		{
			IpAddresses = "127.0.0.1,127.0.0.2";
			return true;
		}
	};

	[[noreturn]] void Die(const char* What)
	{
		std::fprintf(stderr, "%s: %s\n", What, std::strerror(errno));
		std::abort();
	}

	sockaddr_in Endpoint(const char* Address, uint16_t Port)
	{
		sockaddr_in Result{};
		Result.sin_family = AF_INET;
		Result.sin_port = htons(Port);
		inet_pton(AF_INET, Address, &Result.sin_addr);
		return Result;
	}

	int BoundSocket(const char* Address)
	{
		const int Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		sockaddr_in Local = Endpoint(Address, 0);
		if (Fd < 0 || bind(Fd, reinterpret_cast<sockaddr*>(&Local), sizeof(Local)) != 0)
		{
			Die("Cannot open a loopback socket");
		}
		return Fd;
	}

	uint16_t PortOf(int Fd)
	{
		sockaddr_in Local{};
		socklen_t Length = sizeof(Local);
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Local), &Length);
		return ntohs(Local.sin_port);
	}

	struct FHarness
	{
		FEngineDelegate Delegate;
		int Fuzzed = -1;
		int Sync = -1;
		sockaddr_in Server{};

		FHarness()
		{
			Fuzzed = BoundSocket(FuzzedEngine);
			Sync = BoundSocket(SyncEngine);
			// A port the system just handed out and took back: free, and out of the way of any running engine.
			const int Probe = BoundSocket(FuzzedEngine);
			const uint16_t ServerPort = PortOf(Probe);
			close(Probe);
			// The library's own configuration of the address its server listens on.
			setenv("NORVO_VP_SERVER_ADDRESS", FuzzedEngine, 1);
			if (!norvo::NorvoVirtualProductionServer::instance()->start(&Delegate, ServerPort, PortOf(Sync)))
			{
				// The library has written why to the standard error.
				std::abort();
			}
			Server = Endpoint(FuzzedEngine, ServerPort);
		}

		~FHarness()
		{
			norvo::NorvoVirtualProductionServer::instance()->stop();
			close(Fuzzed);
			close(Sync);
		}

		void Send(int Fd, const void* Data, size_t Size)
		{
			if (sendto(Fd, Data, Size, 0, reinterpret_cast<const sockaddr*>(&Server), sizeof(Server)) < 0)
			{
				Die("Cannot send to the server");
			}
		}

		void Drain(int Fd)
		{
			char Buffer[1024];
			while (recv(Fd, Buffer, sizeof(Buffer), MSG_DONTWAIT) > 0)
			{
			}
		}

		void Run(const uint8_t* Data, size_t Size)
		{
			Send(Fuzzed, Data, Size);
			static const char Ask[] = "NVPS1 timecode?";
			Send(Sync, Ask, sizeof(Ask) - 1);
			// No limit of its own: a server that stops answering is a hang, which libFuzzer reports with the input.
			pollfd Polled {Sync, POLLIN, 0};
			while (poll(&Polled, 1, -1) != 1)
			{
			}
			Drain(Sync);
			Drain(Fuzzed);
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FHarness Harness;
	Harness.Run(Data, Size);
	return 0;
}
