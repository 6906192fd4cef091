#pragma once

#include "TestUdpReceiver.h"
#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "NorvoTestProject.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class UNorvoHeadlessCommunicationSubsystem;

namespace httplib
{
	class Server;
}

inline FString ToFString(const std::string& Text)
{
	return FString(UTF8_TO_TCHAR(Text.c_str()));
}

/** A loopback address of its own (127.x.y.z), so servers on the fixed Remote Control port never meet across tests. */
std::string MakeLoopbackAddress();

/** What a Remote Control call answered: the status code and the body. */
struct FRemoteControlAnswer
{
	int Status = 0;
	std::string Body;
	/** The body's "ReturnValue", written back as condensed JSON; empty when there is none. */
	std::string ReturnValue() const;
};

/** How a test's engine is set up. */
struct FHeadlessEngineOptions
{
	bool bGame = false;
	/** The engine's own address (-multihome); its Remote Control listens there, on 127.0.0.1 without one. */
	std::string Address;
	/** The multi-engine settings the subsystem reads when the engine starts. */
	bool bEnableRemote = false;
	bool bMultiEngineMaster = false;
	std::vector<std::string> OtherEngines;
};

/**
 * An engine for one test, on its own project, serving Remote Control on a free port. Calls go through a real HTTP
 * client on a thread of its own while the test pumps the game thread, as a remote controller's would. The settings
 * object outlives engines in a process: its multi-engine keys are set for each engine and put back after it.
 */
class FHeadlessEngine
{
public:
	explicit FHeadlessEngine(const FHeadlessEngineOptions& Options = FHeadlessEngineOptions());
	~FHeadlessEngine();

	FScopedTestEngine& Get() { return *Engine; }
	bool IsRunning() const { return Engine && Engine->IsRunning(); }
	uint32 GetRemoteControlPort() const;
	UNorvoHeadlessCommunicationSubsystem* Subsystem() const;

	/**
	 * Runs frames until Condition holds, for at most TimeoutSeconds of real time: the follower poll and the HTTP
	 * replies work on the wall clock, the frames deliver the replies.
	 */
	bool RunFramesUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds = 15.0);

	/** PUT /remote/object/call with Body as it is. */
	FRemoteControlAnswer Put(const std::string& Body, const std::string& ContentType = "application/json");
	/** A call of the headless function library; Parameters is a JSON object's text, or empty. */
	FRemoteControlAnswer CallLibrary(const std::string& FunctionName, const std::string& Parameters = std::string());

private:
	FNorvoTestProject Project;
	std::string RemoteControlAddress;
	TUniquePtr<FScopedTestEngine> Engine;
};

/**
 * A follower engine played by an HTTP server on Address:30010 that answers Remote Control calls as the test says:
 * with a status, with garbage, with an error code, or not at all until it is stopped.
 */
class FScriptableFollower
{
public:
	enum class EMode
	{
		/** 200 with {"ReturnValue": {"Ip": ReportedIp, "Statuses": {...}}}. */
		Status,
		/** 200 with a body that is not JSON. */
		Garbage,
		/** 200 with a body far larger than any status. */
		Huge,
		/** 500. */
		ServerError,
		/** Takes the call and never answers while the follower runs. */
		Stall,
		/** 200 with {"ReturnValue": true}, as a trigger is answered. */
		Boolean,
	};

	explicit FScriptableFollower(const std::string& InAddress, EMode InMode = EMode::Status);
	~FScriptableFollower();

	bool IsListening() const { return bListening; }
	const std::string& Address() const { return ListenAddress; }
	void SetMode(EMode InMode) { Mode = InMode; }
	/** The address the follower reports about itself; its own unless set. */
	void SetReportedIp(const std::string& Ip);
	/** The "tracking" value it reports. */
	void SetTracking(int Value) { Tracking = Value; }

	/** Bodies of the calls received so far, in order. */
	std::vector<std::string> Bodies() const;
	int CallCount() const;
	/** When each call arrived. */
	std::vector<std::chrono::steady_clock::time_point> CallTimes() const;
	/** Calls whose functionName is Name. */
	int CallCount(const std::string& FunctionName) const;
	/** Stops listening (answering what is under way): later calls are refused. */
	void Stop();

private:
	std::string ListenAddress;
	std::atomic<EMode> Mode;
	std::atomic<int> Tracking {1};
	std::atomic<bool> bListening {false};
	mutable std::mutex Mutex;
	std::condition_variable Released;
	bool bStopping = false;
	std::string ReportedIp;
	std::vector<std::string> Received;
	std::vector<std::chrono::steady_clock::time_point> ReceivedAt;
	std::unique_ptr<httplib::Server> Server;
	std::thread Thread;
};

