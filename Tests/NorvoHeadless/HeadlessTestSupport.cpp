/*
 * Test support for driving a headless engine over Remote Control and for playing follower engines.
 * FHeadlessEngine writes the multi-engine keys into the settings class default object before the
 * engine initialises and clears them after teardown. It sends each PUT from a worker thread while
 * the engine's game thread is pumped. FScriptableFollower serves a fixed port at a given address
 * and records each call body and arrival time under one mutex. It answers according to an atomic
 * mode that a test may change between calls, and Stop wakes any stalled handler before stopping
 * the server and joining its thread.
 */
#include "HeadlessTestSupport.h"

#include "IWebRemoteControlModule.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoVirtualProductionSettings.h"
#include "RemoteControlSettings.h"
#include <arpa/inet.h>
#include <future>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

std::string MakeLoopbackAddress()
{
	static std::mt19937 Generator(std::random_device{}());
	std::uniform_int_distribution<int> Octet(2, 254);
	return "127." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator));
}

std::string FRemoteControlAnswer::ReturnValue() const
{
	// With no callback and exceptions off, a body that is not JSON parses to a discarded value,
	// which is not an object, so empty comes back instead of a throw. ordered_json keeps the
	// engine's member order, and dump() without an indent condenses: {"ReturnValue": true} gives
	// "true".
	const nlohmann::ordered_json Reply = nlohmann::ordered_json::parse(Body, nullptr, false);
	if (!Reply.is_object() || !Reply.contains("ReturnValue"))
	{
		return std::string();
	}
	return Reply["ReturnValue"].dump();
}

namespace
{
	void SetMultiEngineSettings(bool bEnableRemote, bool bMultiEngineMaster, const std::vector<std::string>& OtherEngines)
	{
		// Reset empties the list before the new entries are added, so addresses from an earlier
		// engine never carry over into the next one.
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		Settings->bEnableRemote = bEnableRemote;
		Settings->bMultiEngineMaster = bMultiEngineMaster;
		Settings->OtherMultiEngineIps.Reset();
		for (const std::string& Address : OtherEngines)
		{
			Settings->OtherMultiEngineIps.Add(ToFString(Address));
		}
	}
}

FHeadlessEngine::FHeadlessEngine(const FHeadlessEngineOptions& InOptions)
	: Project(GNorvoQuietMultiEngine)
	, RemoteControlAddress(InOptions.Address.empty() ? std::string("127.0.0.1") : InOptions.Address)
{
	FEngineTestOptions Options = Project.MakeOptions(InOptions.bGame);
	Options.ExtraCommandLine = TEXT("-RCWebControlEnable");
	if (!InOptions.Address.empty())
	{
		// -multihome is passed only when an address was given; otherwise the client targets
		// 127.0.0.1.
		Options.ExtraCommandLine += ToFString(" -multihome=" + InOptions.Address);
	}
	// InOptions is captured by copy, so the lambda does not depend on the caller's options object.
	Options.BeforeInit = [InOptions]() {
		// A free port of its own, as engines of tests run side by side.
		GetMutableDefault<URemoteControlSettings>()->RemoteControlHttpServerPort = 0;
		SetMultiEngineSettings(InOptions.bEnableRemote, InOptions.bMultiEngineMaster, InOptions.OtherEngines);
	};
	Engine = MakeUnique<FScopedTestEngine>(Options);
}

FHeadlessEngine::~FHeadlessEngine()
{
	// The engine goes first, so it never sees its settings change; the next engine then starts
	// from false, false and an empty list.
	Engine.Reset();
	SetMultiEngineSettings(false, false, {});
}

uint32 FHeadlessEngine::GetRemoteControlPort() const
{
	IWebRemoteControlModule* WebRemoteControl = FModuleManager::GetModulePtr<IWebRemoteControlModule>(TEXT("WebRemoteControl"));
	// 0 when the WebRemoteControl module is not loaded; the fixtures treat 0 as a failed start.
	return WebRemoteControl ? WebRemoteControl->GetHttpServerPort() : 0;
}

UNorvoHeadlessCommunicationSubsystem* FHeadlessEngine::Subsystem() const
{
	return UNorvoHeadlessCommunicationSubsystem::Get();
}

bool FHeadlessEngine::RunFramesUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds)
{
	// The deadline is wall-clock time. The condition is checked before any frame, so one that
	// already holds returns true without stepping.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	while (!Condition())
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return false;
		}
		Engine->StepFrames(1);
		// Frames are not paced in tests: a short pause keeps the loop from taking a core from the servers it waits on.
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

FRemoteControlAnswer FHeadlessEngine::Put(const std::string& Body, const std::string& ContentType)
{
	// Host and port are copied into locals so the async lambda captures values rather than this.
	const int Port = (int)GetRemoteControlPort();
	const std::string Host = RemoteControlAddress;
	// The call runs on the game thread, which this thread pumps while the client waits on its own.
	std::future<FRemoteControlAnswer> Pending = std::async(std::launch::async, [Host, Port, Body, ContentType]() {
		httplib::Client Client(Host, Port);
		// The 20 s read limit is below the 30 s wait below. On a failed connection Result is empty
		// and the answer keeps Status 0 and an empty body.
		Client.set_read_timeout(20, 0);
		FRemoteControlAnswer Answer;
		if (httplib::Result Result = Client.Put("/remote/object/call", Body, ContentType))
		{
			Answer.Status = Result->status;
			Answer.Body = Result->body;
		}
		return Answer;
	});
	// The readiness poll never blocks. If the 30 s limit passes first, get() below still blocks
	// until the client task ends.
	Engine->WaitUntil([&]() { return Pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30.0);
	return Pending.get();
}

FRemoteControlAnswer FHeadlessEngine::CallLibrary(const std::string& FunctionName, const std::string& Parameters)
{
	// The name is spliced in unescaped and Parameters must already be JSON object text. For
	// example, "SetPlay" with {"Play": true} yields {..., "functionName": "SetPlay", "parameters":
	// {"Play": true}}.
	std::string Body = "{\"objectPath\": \"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary\", \"functionName\": \"" + FunctionName + "\"";
	if (!Parameters.empty())
	{
		Body += ", \"parameters\": " + Parameters;
	}
	return Put(Body + "}");
}

FScriptableFollower::FScriptableFollower(const std::string& InAddress, EMode InMode)
	: ListenAddress(InAddress)
	, Mode(InMode)
	, ReportedIp(InAddress)
{
	Server = std::make_unique<httplib::Server>();
	// Four workers, so a handler held in Stall mode does not keep the others from being served.
	Server->new_task_queue = [] { return new httplib::ThreadPool(4); };
	Server->set_socket_options([](socket_t Socket) {
		int Yes = 1;
		// SO_REUSEADDR lets a new follower bind the same address and port soon after an earlier
		// one closed.
		setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes));
	});
	Server->Put("/remote/object/call", [this](const httplib::Request& Request, httplib::Response& Response) {
		std::string Reported;
		{
			// Body and time are appended under the same lock, so Bodies() and CallTimes() stay
			// index-aligned. ReportedIp is copied so the reply is built without the lock.
			std::lock_guard<std::mutex> Lock(Mutex);
			Received.push_back(Request.body);
			ReceivedAt.push_back(std::chrono::steady_clock::now());
			Reported = ReportedIp;
		}
		switch (Mode.load())
		{
			case EMode::Status:
			{
				// Tracking is atomic and read without the lock. After SetTracking(0) the reply
				// holds "tracking": 0.
				const std::string Body = "{\"ReturnValue\": {\"Ip\": \"" + Reported + "\", \"Statuses\": {\"engine\": 1, \"tracking\": " + std::to_string(Tracking.load())
					+ ", \"lens\": 0, \"video\": -1, \"sync\": 1}}}";
				Response.set_content(Body, "application/json");
				break;
			}
			case EMode::Garbage:
				Response.set_content("<html>not a status</html>", "text/html");
				break;
			case EMode::Huge:
				Response.set_content("{\"ReturnValue\": {\"Ip\": \"" + std::string(200 * 1024, 'x') + "\"}}", "application/json");
				break;
			case EMode::ServerError:
				Response.status = 500;
				Response.set_content("{\"errorMessage\": \"broken\"}", "application/json");
				break;
			case EMode::Stall:
			{
				// The predicate covers spurious wakeups and a Stop that ran before this wait.
				// Since bStopping stays true, Stall calls arriving after Stop answer 503 at once.
				std::unique_lock<std::mutex> Lock(Mutex);
				Released.wait(Lock, [this]() { return bStopping; });
				Response.status = 503;
				break;
			}
			case EMode::Boolean:
				Response.set_content("{\"ReturnValue\": true}", "application/json");
				break;
		}
	});
	// Port 30010 is fixed. On a failed bind no thread starts and bListening stays false, so Stop
	// only drops the server.
	if (!Server->bind_to_port(ListenAddress, 30010))
	{
		ADD_FAILURE() << "the follower cannot listen on " << ListenAddress << ":30010";
		return;
	}
	httplib::Server* Listening = Server.get();
	// The raw pointer stays valid because Stop joins this thread before resetting Server.
	Thread = std::thread([Listening]() { Listening->listen_after_bind(); });
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// Waits up to 5 s for the listen loop to start; bListening records whether it did.
	while (!Listening->is_running() && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::yield();
	}
	bListening = Listening->is_running();
}

FScriptableFollower::~FScriptableFollower()
{
	Stop();
}

void FScriptableFollower::SetReportedIp(const std::string& Ip)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	ReportedIp = Ip;
}

std::vector<std::string> FScriptableFollower::Bodies() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Received;
}

std::vector<std::chrono::steady_clock::time_point> FScriptableFollower::CallTimes() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return ReceivedAt;
}

int FScriptableFollower::CallCount() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return (int)Received.size();
}

int FScriptableFollower::CallCount(const std::string& FunctionName) const
{
	int Count = 0;
	for (const std::string& Body : Bodies())
	{
		// Parsing works on the copy from Bodies(), so the lock is not held. A JSON object without
		// functionName counts as "", and non-JSON bodies are never counted.
		const nlohmann::json Call = nlohmann::json::parse(Body, nullptr, false);
		if (Call.is_object() && Call.value("functionName", std::string()) == FunctionName)
		{
			++Count;
		}
	}
	return Count;
}

// The order matters: waking stalled handlers first lets them return, so the server can stop and
// the thread can join. A second call finds Server null and the thread unjoinable.
void FScriptableFollower::Stop()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
	}
	Released.notify_all();
	if (Server)
	{
		Server->stop();
	}
	if (Thread.joinable())
	{
		Thread.join();
	}
	Server.reset();
	bListening = false;
}

