#pragma once

#include "CoreMinimal.h"
#include "RemoteControlConnection.h"
#include "RemoteControlConnectionSlots.h"
#include "RemoteControlObjectCall.h"
#include "RemoteControlOriginPolicy.h"
#include "Templates/Function.h"
#include <memory>
#include <thread>

namespace httplib
{
	struct Request;
	struct Response;
}

/**
 * The web server of Remote Control on cpp-httplib. Each connection has a thread of its own, so clients that send
 * slowly hold up no one else; a request is read whole within the connection's limits, checked (its Host and Origin)
 * and handed to the library's router as the framing read it, and runs on the game thread, whose frame loop picks it
 * up while the connection's thread waits for the reply. Stop ends every connection at once, whatever its client does.
 *
 *   PUT /remote/object/call   {"objectPath": ..., "functionName": ..., "parameters": {...}, "generateTransaction": ...}
 *   PUT /remote/object/property {"objectPath": ..., "propertyName": ..., "access": "READ_ACCESS"}
 *   GET /remote/info          the routes
 *
 * Every error reply is {"errorMessage": ...}.
 */
class FRemoteControlHttpServer
{
public:
	/** The largest request body taken; a larger one is refused with 413. */
	static constexpr size_t MaxBodySize = 1024 * 1024;
	/** How long a request waits for the game thread before it is answered with 503. */
	static constexpr double GameThreadTimeoutSeconds = 60.0;
	/** Connections served at once; one more is answered 503 and closed. */
	static constexpr int32 MaxConnections = 64;
	/**
	 * Connections served at once from one client address, so that one client cannot take every place. The engines
	 * of a stage each hold a connection or two to another's server (a master's status poll, a trigger passed on).
	 */
	static constexpr int32 MaxConnectionsPerAddress = 16;
	/** Requests one kept-open connection may make before the server closes it. */
	static constexpr int32 MaxRequestsPerConnection = 100;

	FRemoteControlHttpServer();
	~FRemoteControlHttpServer();
	FRemoteControlHttpServer(const FRemoteControlHttpServer&) = delete;
	FRemoteControlHttpServer& operator=(const FRemoteControlHttpServer&) = delete;

	/**
	 * Listens on Address:Port (0: a free port) and serves on threads of its own; false when it cannot listen.
	 * AllowedOrigins: the browser origins served (the settings' AllowedOrigin).
	 */
	bool Start(const FString& Address, uint32 Port, const FString& AllowedOrigins = FString(), const FRemoteControlConnectionLimits& InLimits = FRemoteControlConnectionLimits());
	/** Answers requests still waiting for the game thread with 503, ends every connection, and joins the server's threads. */
	void Stop();
	bool IsRunning() const { return Server != nullptr; }
	uint32 GetPort() const { return BoundPort; }

private:
	class FServer;
	class FConnectionThreads;
	struct FGameThreadGate;

	/** Serves one accepted connection until it closes, the server stops, or it made its last request. */
	void ServeConnection(int Socket);
	/** Serves a JSON body read as RequestType (a call, a property access) on the game thread. */
	template <typename RequestType>
	void HandleJsonRequest(const httplib::Request& Request, httplib::Response& Response);
	void HandleInfo(const httplib::Request& Request, httplib::Response& Response);
	/** Runs Work on the game thread and gives its reply; 503 when the server stops or the game thread does not answer in time. */
	FRemoteControlReply RunOnGameThread(TUniqueFunction<FRemoteControlReply()> Work);

	std::unique_ptr<FServer> Server;
	std::thread ListenThread;
	std::shared_ptr<FGameThreadGate> Gate;
	/** Turns readable when the server stops: every connection's waits end with it. */
	int StopEvent = -1;
	FRemoteControlConnectionSlots Slots {MaxConnections, MaxConnectionsPerAddress};
	FRemoteControlConnectionLimits Limits;
	FRemoteControlOriginPolicy OriginPolicy;
	uint32 BoundPort = 0;
};
