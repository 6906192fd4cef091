#pragma once

#include <string>

/** A TCP socket listening on a loopback address with a free port, for a test to see whether anything connects to it. */
class FTestTcpListener
{
public:
	/** Address: the loopback address to listen on, such as "127.0.0.2". */
	explicit FTestTcpListener(const std::string& Address = "127.0.0.1");
	~FTestTcpListener();
	FTestTcpListener(const FTestTcpListener&) = delete;
	FTestTcpListener& operator=(const FTestTcpListener&) = delete;

	int Port() const { return BoundPort; }
	/** "Address:Port", as a URL names it. */
	std::string HostAndPort() const { return Address + ":" + std::to_string(BoundPort); }
	/** Whether a connection came (it is taken and closed), without waiting. */
	bool WasConnectedTo();

private:
	std::string Address;
	int Socket = -1;
	int BoundPort = 0;
};
