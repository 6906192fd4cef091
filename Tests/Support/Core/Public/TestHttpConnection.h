#pragma once

#include <string>

/**
 * A raw TCP connection to an HTTP server on a loopback address, for requests no HTTP client sends: half-sent, slow,
 * chunked past a limit, with any Host or Origin.
 */
class FTestHttpConnection
{
public:
	/** SourceAddress: the loopback address the connection comes from (the system's choice when empty). */
	FTestHttpConnection(const std::string& Address, int Port, const std::string& SourceAddress = std::string());
	~FTestHttpConnection();
	FTestHttpConnection(const FTestHttpConnection&) = delete;
	FTestHttpConnection& operator=(const FTestHttpConnection&) = delete;

	bool IsConnected() const { return Socket >= 0; }
	/** Sends all of Bytes; false when the server closed the connection (or reset it). */
	bool Send(const std::string& Bytes);
	/** Whether the server sent something or closed the connection, without waiting. */
	bool HasAnswered() const;
	/** Reads one reply (a head and its Content-Length body) or what came until the server closed; at most TimeoutSeconds. */
	std::string ReadReply(double TimeoutSeconds = 10.0);
	/** Whether an interim "100 Continue" came before the reply the last ReadReply gave. */
	bool WasContinued() const { return bContinued; }
	/** Whether the server closed the connection within TimeoutSeconds (what it still sent is read and dropped). */
	bool WaitForClose(double TimeoutSeconds = 10.0);
	/** Ends both directions but keeps the socket: a send running on another thread returns. */
	void Shutdown();
	void Close();

	/** The status code of a reply's text; 0 when it has none. */
	static int StatusOf(const std::string& Reply);
	/** The value of a reply's header field (case ignored in its name); empty when it has none. */
	static std::string HeaderOf(const std::string& Reply, const std::string& Name);
	/** The body of a reply's text. */
	static std::string BodyOf(const std::string& Reply);

private:
	int Socket = -1;
	bool bContinued = false;
};
