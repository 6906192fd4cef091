// Headless control, each figure beside a baseline measured in the same run:
//
// 1. A remote controller's Remote Control round trip of GetEngineStatus (p50, p99) to an engine running paced frames
//    at 60 fps, beside a bare cpp-httplib echo server. The call waits for the next frame of the game thread, so the
//    goal is a p99 within one frame period plus 1 ms.
// 2. The follower poll of a master with 16 followers, 4 of which never answer: the master's longest game-thread frame
//    against the 60 fps budget, and the poll cycle as the answering followers see it (goal 2.0 s).
// 3. UDP events through the engine's sender beside raw sendto of the same bytes (goal: at least 0.8 of it).

#include "CoreMinimal.h"
#include "Common/UdpSocketSender.h"
#include "EngineTestHelpers.h"
#include "NorvoBenchmarkSupport.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "SocketSubsystem.h"
#include "IWebRemoteControlModule.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoHeadlessEventDatagram.h"
#include "NorvoVirtualProductionSettings.h"
#include "RemoteControlSettings.h"
#include "TestTempDirectory.h"
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	namespace fs = std::filesystem;
	using FClock = std::chrono::steady_clock;

	FScopedTestEngine* GEngineUnderTest = nullptr;

	constexpr double FramePeriodMs = 1000.0 / 60.0;

	double Milliseconds(FClock::duration Duration)
	{
		return std::chrono::duration<double, std::milli>(Duration).count();
	}

	using NorvoBenchmark::Percentile;

	std::string LoopbackAddress(int Index)
	{
		static const int Base = std::random_device{}() % 200 + 20;
		return "127." + std::to_string(Base) + ".7." + std::to_string(Index + 1);
	}

	/** Runs frames paced at 60 fps on this (the game) thread until Done; returns the longest frame's work in ms. */
	double RunPacedFrames(FScopedTestEngine& Engine, const std::function<bool()>& Done)
	{
		double Longest = 0.0;
		auto Next = FClock::now();
		while (!Done())
		{
			const auto Start = FClock::now();
			Engine.StepFrames(1);
			Longest = std::max(Longest, Milliseconds(FClock::now() - Start));
			Next += std::chrono::microseconds((int64)(FramePeriodMs * 1000.0));
			std::this_thread::sleep_until(Next);
		}
		return Longest;
	}

	void RoundTrips()
	{
		constexpr int Calls = 300;
		const std::string Body = "{\"objectPath\":\"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary\",\"functionName\":\"GetEngineStatus\"}";

		httplib::Server Echo;
		Echo.Put("/remote/object/call", [](const httplib::Request& Request, httplib::Response& Response) { Response.set_content(Request.body, "application/json"); });
		const int EchoPort = Echo.bind_to_any_port("127.0.0.1");
		std::thread EchoThread([&Echo]() { Echo.listen_after_bind(); });
		while (!Echo.is_running())
		{
			std::this_thread::yield();
		}
		std::vector<double> EchoTimes;
		{
			httplib::Client Client("127.0.0.1", EchoPort);
			for (int Index = 0; Index < Calls; ++Index)
			{
				const auto Start = FClock::now();
				Client.Put("/remote/object/call", Body, "application/json");
				EchoTimes.push_back(Milliseconds(FClock::now() - Start));
			}
		}
		Echo.stop();
		EchoThread.join();

		FScopedTestEngine& Engine = *GEngineUnderTest;
		const int Port = (int)FModuleManager::GetModulePtr<IWebRemoteControlModule>(TEXT("WebRemoteControl"))->GetHttpServerPort();
		std::vector<double> CallTimes;
		std::atomic<bool> bDone {false};
		std::thread Controller([&]() {
			httplib::Client Client("127.0.0.1", Port);
			for (int Index = 0; Index < Calls; ++Index)
			{
				const auto Start = FClock::now();
				Client.Put("/remote/object/call", Body, "application/json");
				CallTimes.push_back(Milliseconds(FClock::now() - Start));
				// Calls come at random points of the frame, as a controller's do.
				std::this_thread::sleep_for(std::chrono::microseconds(1000 + (Index * 7919) % 9000));
			}
			bDone = true;
		});
		RunPacedFrames(Engine, [&]() { return bDone.load(); });
		Controller.join();

		std::printf("Remote Control round trip, %d calls:\n", Calls);
		std::printf("  baseline, bare echo server:      p50 %7.3f ms   p99 %7.3f ms\n", Percentile(EchoTimes, 0.5), Percentile(EchoTimes, 0.99));
		std::printf("  GetEngineStatus at 60 fps:       p50 %7.3f ms   p99 %7.3f ms   (goal p99 <= %.2f ms)\n", Percentile(CallTimes, 0.5), Percentile(CallTimes, 0.99),
			FramePeriodMs + 1.0);
	}

	void Poll()
	{
		constexpr int Followers = 16;
		constexpr int Silent = 4;
		std::vector<std::unique_ptr<httplib::Server>> Servers;
		std::vector<std::thread> Threads;
		std::vector<std::vector<FClock::time_point>> Arrivals(Followers);
		std::mutex Mutex;
		std::atomic<bool> bStopping {false};
		TArray<FString> Addresses;
		for (int Index = 0; Index < Followers; ++Index)
		{
			const std::string Address = LoopbackAddress(Index);
			Addresses.Add(UTF8_TO_TCHAR(Address.c_str()));
			std::unique_ptr<httplib::Server> Server = std::make_unique<httplib::Server>();
			const bool bSilent = Index < Silent;
			Server->Put("/remote/object/call", [&, Index, Address, bSilent](const httplib::Request&, httplib::Response& Response) {
				{
					std::lock_guard<std::mutex> Lock(Mutex);
					Arrivals[Index].push_back(FClock::now());
				}
				while (bSilent && !bStopping)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(20));
				}
				Response.set_content("{\"ReturnValue\":{\"Ip\":\"" + Address + "\",\"Statuses\":{\"engine\":1,\"tracking\":1,\"lens\":1,\"video\":1,\"sync\":1}}}", "application/json");
			});
			Server->bind_to_port(Address, 30010);
			httplib::Server* Listening = Server.get();
			Threads.emplace_back([Listening]() { Listening->listen_after_bind(); });
			Servers.push_back(std::move(Server));
		}

		FScopedTestEngine& Engine = *GEngineUnderTest;
		UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get();
		const auto Measure = [&](double Seconds) {
			const auto End = FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Seconds));
			return RunPacedFrames(Engine, [&]() { return FClock::now() >= End; });
		};
		const double Baseline = Measure(6.0);
		Subsystem->SetIps(Addresses);
		Subsystem->StartHttpClientThread();
		const double Polling = Measure(12.0);
		Subsystem->StopHttpClientThread();

		std::vector<double> Cycles;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			for (int Index = Silent; Index < Followers; ++Index)
			{
				for (size_t Call = 1; Call < Arrivals[Index].size(); ++Call)
				{
					Cycles.push_back(Milliseconds(Arrivals[Index][Call] - Arrivals[Index][Call - 1]) / 1000.0);
				}
			}
		}
		bStopping = true;
		for (std::unique_ptr<httplib::Server>& Server : Servers)
		{
			Server->stop();
		}
		for (std::thread& Thread : Threads)
		{
			Thread.join();
		}
		Subsystem->SetIps({});

		std::printf("Follower poll, %d followers of which %d never answer (frame budget %.2f ms):\n", Followers, Silent, FramePeriodMs);
		std::printf("  baseline, no poll:               longest frame %7.3f ms\n", Baseline);
		std::printf("  polling:                         longest frame %7.3f ms   poll cycle p50 %.3f s, max %.3f s (goal 2.0 s)\n", Polling,
			Percentile(Cycles, 0.5), Cycles.empty() ? 0.0 : *std::max_element(Cycles.begin(), Cycles.end()));
	}

	/** Receives until Bytes have come or a second passes without any; returns the bytes received. */
	size_t Drain(int Socket, size_t Bytes)
	{
		std::vector<char> Buffer(65536);
		size_t Received = 0;
		pollfd Poll {Socket, POLLIN, 0};
		while (Received < Bytes && poll(&Poll, 1, 1000) > 0)
		{
			const ssize_t Count = recv(Socket, Buffer.data(), Buffer.size(), 0);
			if (Count <= 0)
			{
				break;
			}
			Received += (size_t)Count;
		}
		return Received;
	}

	void UdpThroughput()
	{
		constexpr int Events = 20000;
		const FString Data = TEXT("{\"job\":42,\"progress\":0.5,\"file\":\"/renders/shot_010/frame.0001.exr\"}");
		TArray<uint8> Datagram;
		FNorvoHeadlessEventDatagram::Build(TEXT("JobStatus"), Data, Datagram);

		const int Receiver = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		int BufferSize = 64 * 1024 * 1024;
		setsockopt(Receiver, SOL_SOCKET, SO_RCVBUF, &BufferSize, sizeof(BufferSize));
		sockaddr_in Address {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(Receiver, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		socklen_t Length = sizeof(Address);
		getsockname(Receiver, reinterpret_cast<sockaddr*>(&Address), &Length);
		const size_t Total = (size_t)Events * (size_t)Datagram.Num();

		const int Sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		auto Start = FClock::now();
		std::future<size_t> RawReceived = std::async(std::launch::async, [&]() { return Drain(Receiver, Total); });
		for (int Index = 0; Index < Events; ++Index)
		{
			sendto(Sender, Datagram.GetData(), Datagram.Num(), 0, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		}
		const size_t Raw = RawReceived.get();
		const double RawSeconds = std::chrono::duration<double>(FClock::now() - Start).count();
		close(Sender);

		// The engine's sender alone, with the datagram already made: its queue and thread against the raw calls.
		size_t Queued = 0;
		double QueuedSeconds = 0.0;
		{
			ISocketSubsystem* Sockets = ISocketSubsystem::Get();
			FUniqueSocket Socket = Sockets->CreateUniqueSocket(NAME_DGram, TEXT("Benchmark"), true);
			FUdpSocketSender Sender(Socket.Get(), TEXT("Benchmark Sender"));
			const FIPv4Endpoint Endpoint(FIPv4Address::InternalLoopback, ntohs(Address.sin_port));
			Start = FClock::now();
			std::future<size_t> SenderReceived = std::async(std::launch::async, [&]() { return Drain(Receiver, Total); });
			for (int Index = 0; Index < Events; ++Index)
			{
				Sender.Send(MakeShared<TArray<uint8>, ESPMode::ThreadSafe>(Datagram), Endpoint);
			}
			Queued = SenderReceived.get();
			QueuedSeconds = std::chrono::duration<double>(FClock::now() - Start).count();
		}

		UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get();
		Subsystem->ConfigureSocket(TEXT("127.0.0.1"), ntohs(Address.sin_port));
		Start = FClock::now();
		std::future<size_t> EngineReceived = std::async(std::launch::async, [&]() { return Drain(Receiver, Total); });
		for (int Index = 0; Index < Events; ++Index)
		{
			Subsystem->SendSocketEvent(TEXT("JobStatus"), Data);
		}
		const size_t Sent = EngineReceived.get();
		const double EngineSeconds = std::chrono::duration<double>(FClock::now() - Start).count();
		close(Receiver);

		const double RawRate = (double)Raw / RawSeconds / 1e6;
		const double EngineRate = (double)Sent / EngineSeconds / 1e6;
		const double QueuedRate = (double)Queued / QueuedSeconds / 1e6;
		std::printf("UDP events, %d datagrams of %d bytes:\n", Events, Datagram.Num());
		std::printf("  baseline, raw sendto:            %8.2f MB/s (%zu of %zu bytes received)\n", RawRate, Raw, Total);
		std::printf("  the engine's UDP sender alone:   %8.2f MB/s (%zu of %zu bytes received)   %.2fx raw\n", QueuedRate, Queued, Total,
			RawRate > 0.0 ? QueuedRate / RawRate : 0.0);
		std::printf("  SendSocketEvent (JSON and send): %8.2f MB/s (%zu of %zu bytes received)   %.2fx raw (goal >= 0.8x)\n", EngineRate, Sent, Total,
			RawRate > 0.0 ? EngineRate / RawRate : 0.0);
	}
}



int main(int argc, char** argv)
{
	FTestTempDirectory Source;
	const fs::path Project = fs::path(Source.Path()) / "Stage";
	fs::copy(NORVO_STAGE_PROJECT_DIR, Project, fs::copy_options::recursive);
	fs::remove_all(Project / "Saved");
	std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app) << "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(Project.c_str());
	Options.ExtraCommandLine = TEXT("-RCWebControlEnable");
	Options.BeforeInit = []() { GetMutableDefault<URemoteControlSettings>()->RemoteControlHttpServerPort = 0; };
	FScopedTestEngine Engine(Options);
	if (!Engine.IsRunning())
	{
		std::fprintf(stderr, "The engine did not start.\n");
		return 1;
	}
	GEngineUnderTest = &Engine;
	RoundTrips();
	Poll();
	UdpThroughput();
	GEngineUnderTest = nullptr;
	return 0;
}
