/*
 * Runs the Kynmar client library against a TCP device scripted from the input. FScriptedDevice
 * accepts the library's connection on a background thread and answers each newline-ended request
 * with the next queued line. FHarness is built once per process and registers the device through
 * the manager. For each input it splits the data into lines, queues them as answers and makes the
 * client's calls in a fixed order. The answer queue is shared between the fuzzer thread and the
 * serving thread under one mutex, and it is cleared after each input.
 */
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"
#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// A device at a loopback address of the run's own answers every request of the library with the next line of the
// input (and "ERR ..." once the lines are used up). Each input greets the device again and then makes every call a
// caller can make, so each line of the input is the answer to one of them.

namespace
{
	using norvo::NorvoHardware::NorvoKynmar;
	using norvo::NorvoHardware::NorvoKynmarManager;

	// Prints the failing step with errno's text and aborts, so setup failures stop the run at
	// once.
	[[noreturn]] void Die(const char* What)
	{
		std::fprintf(stderr, "%s: %s\n", What, std::strerror(errno));
		std::abort();
	}

	class FScriptedDevice
	{
	public:
		FScriptedDevice()
		{
			// An address of this process's own in 127.0.0.0/8: the device port is fixed, and other tests use theirs.
			for (int Attempt = 0; Attempt < 256 && ListenFd < 0; ++Attempt)
			{
				const unsigned Id = (unsigned)getpid() + (unsigned)Attempt * 7919u;
				Address = "127.203." + std::to_string((Id >> 8) & 0xFF) + "." + std::to_string((Id & 0xFF) | 1);
				const int Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
				sockaddr_in Local{};
				Local.sin_family = AF_INET;
				Local.sin_port = htons(NorvoKynmarManager::KynmarPort);
				inet_pton(AF_INET, Address.c_str(), &Local.sin_addr);
				if (Fd >= 0 && bind(Fd, reinterpret_cast<sockaddr*>(&Local), sizeof(Local)) == 0 && listen(Fd, 4) == 0)
				{
					ListenFd = Fd;
				}
				else if (Fd >= 0)
				{
					close(Fd);
				}
			}
			// The pipe is made only once a listener exists; its read end is how the destructor
			// wakes Serve.
			if (ListenFd < 0 || pipe(WakePipe) != 0)
			{
				Die("Cannot listen as a Kynmar");
			}
			Thread = std::thread([this] { Serve(); });
		}

		// One byte on the pipe makes Serve's poll return and leave its loop, so join does not
		// block; the descriptors are closed only after the thread has stopped using them.
		~FScriptedDevice()
		{
			const char Wake = 1;
			(void)!write(WakePipe[1], &Wake, 1);
			Thread.join();
			close(ListenFd);
			close(WakePipe[0]);
			close(WakePipe[1]);
		}

		void SetAnswers(std::deque<std::string> Lines)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Answers = std::move(Lines);
		}

		std::string Address;

	private:
		// Once the queue is empty, every request gets an error line, so calls beyond the input's
		// last line still get a reply.
		std::string NextAnswer()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (Answers.empty())
			{
				return "ERR no more answers";
			}
			std::string Answer = std::move(Answers.front());
			Answers.pop_front();
			return Answer;
		}

		void Serve()
		{
			int ClientFd = -1;
			std::string Pending;
			for (;;)
			{
				// The third entry is counted in poll only while a client is connected.
				pollfd Polled[3] = {{WakePipe[0], POLLIN, 0}, {ListenFd, POLLIN, 0}, {ClientFd, POLLIN, 0}};
				if (poll(Polled, ClientFd >= 0 ? 3 : 2, -1) < 0 && errno != EINTR)
				{
					break;
				}
				// Any event on the wake pipe, including a hang-up, ends the thread.
				if (Polled[0].revents != 0)
				{
					break;
				}
				if (Polled[1].revents & POLLIN)
				{
					// The library keeps one connection per device; a new one replaces the old.
					if (ClientFd >= 0)
					{
						close(ClientFd);
					}
					ClientFd = accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
					// Bytes buffered from the old connection belong to none of the new
					// connection's requests.
					Pending.clear();
					continue;
				}
				if (ClientFd < 0 || Polled[2].revents == 0)
				{
					continue;
				}
				char Buffer[4096];
				const ssize_t Received = recv(ClientFd, Buffer, sizeof(Buffer), 0);
				// Zero means the library closed the connection; an error is handled the same way,
				// and the loop waits for a new connection.
				if (Received <= 0)
				{
					close(ClientFd);
					ClientFd = -1;
					continue;
				}
				Pending.append(Buffer, (size_t)Received);
				size_t LineEnd;
				// Sends one answer per complete line, in order, and a partial line waits in
				// Pending. For example, "A\nB\nC" received at once sends two answers and keeps
				// "C".
				while ((LineEnd = Pending.find('\n')) != std::string::npos)
				{
					Pending.erase(0, LineEnd + 1);
					const std::string Answer = NextAnswer() + "\n";
					// A short or failed send drops the rest of this batch; the next recv or accept
					// decides what follows.
					if (send(ClientFd, Answer.data(), Answer.size(), MSG_NOSIGNAL) != (ssize_t)Answer.size())
					{
						break;
					}
				}
			}
			if (ClientFd >= 0)
			{
				close(ClientFd);
			}
		}

		int ListenFd = -1;
		int WakePipe[2] = {-1, -1};
		std::thread Thread;
		std::mutex Mutex;
		std::deque<std::string> Answers;
	};

	struct FHarness
	{
		FScriptedDevice Device;
		NorvoKynmar* Kynmar = nullptr;

		FHarness()
		{
			// Construction aborts unless the library takes the device with this single answer.
			Device.SetAnswers({"OK KYNMAR 1"});
			if (!NorvoKynmarManager::instance()->createAndInitKynmar(Kynmar, Device.Address.c_str()) || !Kynmar)
			{
				std::fprintf(stderr, "The library did not take the device at %s\n", Device.Address.c_str());
				std::abort();
			}
		}

		void Run(const uint8_t* Data, size_t Size)
		{
			std::deque<std::string> Lines;
			size_t Start = 0;
			while (Start < Size)
			{
				// Splits on newline bytes. A trailing newline adds no empty line, but two in a row
				// do: "a\n\nb" gives "a", "" and "b".
				const uint8_t* End = static_cast<const uint8_t*>(std::memchr(Data + Start, '\n', Size - Start));
				const size_t Length = End ? (size_t)(End - (Data + Start)) : Size - Start;
				Lines.emplace_back(reinterpret_cast<const char*>(Data + Start), Length);
				Start += Length + 1;
			}
			Device.SetAnswers(std::move(Lines));

			NorvoKynmar* Greeted = nullptr;
			// This second greeting consumes input lines like any other call; its result is
			// ignored, and the calls below go to the Kynmar made at construction.
			NorvoKynmarManager::instance()->createAndInitKynmar(Greeted, Device.Address.c_str());
			norvo::NorvoString Text(64);
			norvo::NorvoString Message(1024);
			Kynmar->getStatus();
			Kynmar->getHardwareId(Text);
			Kynmar->getVersion(Text);
			Kynmar->getCurrentLensFilename(Text);
			Kynmar->getAvailableLensFilenames(Text);
			Kynmar->getTcOffset();
			Kynmar->getTcUdpChannel();
			Kynmar->getAllDelay();
			Kynmar->getHasRestServerEnabled();
			Kynmar->getUpdatesCompleted();
			Kynmar->update();
			Kynmar->setCurrentLensFilename("Default.lens");
			Kynmar->setTcOffset(-3);
			Kynmar->setRecord(true);
			Kynmar->autoConfigureNetwork("127.0.0.1", 6301);
			NorvoKynmarManager::instance()->getLastErrorMessage(Message);
			// Whatever answers are left are not read by the next input.
			Device.SetAnswers({});
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The harness, its device thread and its registered Kynmar are made on the first input and
	// reused for every later one.
	static FHarness Harness;
	Harness.Run(Data, Size);
	return 0;
}
