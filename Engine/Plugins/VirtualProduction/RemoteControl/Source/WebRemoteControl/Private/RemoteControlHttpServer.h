#pragma once

#include "CoreMinimal.h"
#include "RemoteControlObjectCall.h"
#include "Templates/Function.h"
#include <memory>
#include <thread>

namespace httplib
{
	class Server;
	struct Request;
	struct Response;
}

/**
 * The web server of Remote Control on cpp-httplib. Requests are read on the server's threads, with limits on size
 * and nesting, and run on the game thread, whose frame loop picks them up; a server thread waits for the reply.
 *
 *   PUT /remote/object/call   {"objectPath": ..., "functionName": ..., "parameters": {...}, "generateTransaction": ...}
 *   GET /remote/info          the routes
 */
class FRemoteControlHttpServer
{
public:
	/** The largest request body taken; a larger one is refused with 413. */
	static constexpr size_t MaxBodySize = 1024 * 1024;
	/** How long a request waits for the game thread before it is answered with 503. */
	static constexpr double GameThreadTimeoutSeconds = 60.0;

	FRemoteControlHttpServer();
	~FRemoteControlHttpServer();
	FRemoteControlHttpServer(const FRemoteControlHttpServer&) = delete;
	FRemoteControlHttpServer& operator=(const FRemoteControlHttpServer&) = delete;

	/** Listens on Address:Port (0: a free port) and serves on threads of its own; false when it cannot listen. */
	bool Start(const FString& Address, uint32 Port);
	/** Answers requests still waiting for the game thread with 503, then stops and joins the server's threads. */
	void Stop();
	bool IsRunning() const { return Server != nullptr; }
	uint32 GetPort() const { return BoundPort; }

private:
	struct FGameThreadGate;

	void HandleObjectCall(const httplib::Request& Request, httplib::Response& Response);
	void HandleInfo(const httplib::Request& Request, httplib::Response& Response);
	/** Runs Work on the game thread and gives its reply; 503 when the server stops or the game thread does not answer in time. */
	FRemoteControlReply RunOnGameThread(TUniqueFunction<FRemoteControlReply()> Work);

	std::unique_ptr<httplib::Server> Server;
	std::thread ListenThread;
	std::shared_ptr<FGameThreadGate> Gate;
	uint32 BoundPort = 0;
};
