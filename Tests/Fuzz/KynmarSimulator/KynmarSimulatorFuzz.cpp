#include "NorvoKynmarSimulator/KynmarSimulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Each input is what one client sends on one connection to a running simulator, which starts every input in its
// default state. The client then closes its sending side and reads until the simulator closes: by then the simulator
// has handled every line.

namespace
{
	[[noreturn]] void Die(const char* What)
	{
		std::fprintf(stderr, "%s: %s\n", What, std::strerror(errno));
		std::abort();
	}

	struct FHarness
	{
		norvo::sim::KynmarSimulator Simulator;
		sockaddr_in Endpoint{};

		FHarness()
		{
			// A port the system just handed out and took back: free, and out of the way of a simulator a test runs.
			const int Probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			Endpoint.sin_family = AF_INET;
			inet_pton(AF_INET, "127.0.0.1", &Endpoint.sin_addr);
			socklen_t Length = sizeof(Endpoint);
			if (Probe < 0 || bind(Probe, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)) != 0 ||
				getsockname(Probe, reinterpret_cast<sockaddr*>(&Endpoint), &Length) != 0)
			{
				Die("Cannot find a free port");
			}
			close(Probe);
			std::string Error;
			if (!Simulator.start("127.0.0.1", ntohs(Endpoint.sin_port), &Error))
			{
				std::fprintf(stderr, "The simulator did not start: %s\n", Error.c_str());
				std::abort();
			}
		}

		void Run(const uint8_t* Data, size_t Size)
		{
			Simulator.setState(norvo::sim::KynmarState());
			const int Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			if (Fd < 0 || connect(Fd, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)) != 0)
			{
				Die("Cannot connect to the simulator");
			}
			size_t Sent = 0;
			bool bShut = false;
			for (;;)
			{
				// No limit of its own: a simulator that stops answering is a hang, which libFuzzer reports with the input.
				pollfd Polled {Fd, (short)(POLLIN | (bShut ? 0 : POLLOUT)), 0};
				if (poll(&Polled, 1, -1) != 1)
				{
					continue;
				}
				if (!bShut && (Polled.revents & POLLOUT))
				{
					const ssize_t Written = Sent < Size ? send(Fd, Data + Sent, Size - Sent, MSG_NOSIGNAL | MSG_DONTWAIT) : 0;
					Sent += Written > 0 ? (size_t)Written : 0;
					if (Sent == Size || Written < 0)
					{
						shutdown(Fd, SHUT_WR);
						bShut = true;
					}
				}
				if (Polled.revents & (POLLIN | POLLHUP | POLLERR))
				{
					char Buffer[4096];
					const ssize_t Received = recv(Fd, Buffer, sizeof(Buffer), MSG_DONTWAIT);
					if (Received == 0 || (Received < 0 && errno != EAGAIN && errno != EINTR))
					{
						break;
					}
				}
			}
			close(Fd);
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FHarness Harness;
	Harness.Run(Data, Size);
	return 0;
}
