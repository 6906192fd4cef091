#pragma once

#include "CoreMinimal.h"
#include "RemoteControlObjectCall.h"
#include "RemoteControlRequest.h"
#include <string>

/** The sizes and times a connection of the Remote Control server is held to. */
struct FRemoteControlConnectionLimits
{
	/** The longest request head (request line and header fields). */
	size_t MaxHeadBytes = 16 * 1024;
	/** The largest request body, whatever its transfer encoding. */
	size_t MaxBodyBytes = 1024 * 1024;
	/** From a request's first byte until its head is whole. */
	double HeadSeconds = 5.0;
	/** From the head until the body is whole. */
	double BodySeconds = 15.0;
	/** How long a connection kept open waits for its next request. */
	double IdleSeconds = 2.0;
	/** How long a reply may take to go out. */
	double WriteSeconds = 5.0;
};

/**
 * One client's connection: requests are read whole, within the limits, before anything parses them; every wait
 * (for a byte, for room to write) also ends when the server's stop event fires.
 */
class FRemoteControlConnection
{
public:
	enum class EReadResult : uint8
	{
		/** A whole request was read. */
		Request,
		/** The client went, sent nothing for the idle time, or the server stops: close without a reply. */
		Closed,
		/** The request is refused (too large, too slow, framed wrongly): send the refusal, then close. */
		Refused,
	};

	/** Socket is the accepted connection (owned by the caller); StopEvent a descriptor that turns readable when the server stops. */
	FRemoteControlConnection(int InSocket, int InStopEvent, const FRemoteControlConnectionLimits& InLimits);

	/** Whether the server serves a request of this head; when not, the status and the message of the refusal. */
	using FHeadCheck = TFunctionRef<bool(const FRemoteControlRequest& Head, int32& OutStatus, FString& OutMessage)>;

	/**
	 * Waits for the next request (at most the head time for the connection's first, the idle time for later ones) and
	 * reads it whole. Once its head is whole, AdmitsHead decides whether it is served at all; for a client that waits for
	 * "100 Continue" before its body, AdmitsBody then decides whether that body would be taken (a route for it, a type
	 * it reads), so that no client is invited to send a body that is then refused. OutRequest then holds the request as
	 * the framing read it.
	 */
	EReadResult ReadRequest(bool bFirstRequest, FHeadCheck AdmitsHead, FHeadCheck AdmitsBody, FRemoteControlRequest& OutRequest, FRemoteControlReply& OutRefusal);

	/** Sends all of Data within the write time; false when the client is gone, too slow, or the server stops. */
	bool Write(const char* Data, size_t Size);

	/** Sends a reply of the connection's own (a refusal) and says the connection closes after it. */
	void WriteClosingReply(const FRemoteControlReply& Reply);

	/**
	 * Reads and drops what the client still sends, until it closes or a second passed: closing a connection with
	 * unread bytes resets it, and the client would lose the reply it was sent.
	 */
	void DiscardUntilClosed();

	int GetSocket() const { return Socket; }

private:
	enum class EWait : uint8
	{
		Ready,
		TimedOut,
		Stopped,
	};

	/** Waits until the socket is ready for Events, the deadline (seconds of FPlatformTime) passes, or the server stops. */
	EWait WaitFor(short Events, double Deadline) const;
	/** Reads what the socket has into Buffer; false when the client closed it or it failed. */
	bool Receive(std::string& Buffer);

	int Socket;
	int StopEvent;
	FRemoteControlConnectionLimits Limits;
	/** Bytes of the next requests that came with the last one. */
	std::string Pending;
};
