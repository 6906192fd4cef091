#pragma once

#include <string>
#include <vector>

/** A UDP socket on 127.0.0.1 with a free port, receiving the datagrams a test expects. */
class FTestUdpReceiver
{
public:
	FTestUdpReceiver();
	~FTestUdpReceiver();
	FTestUdpReceiver(const FTestUdpReceiver&) = delete;
	FTestUdpReceiver& operator=(const FTestUdpReceiver&) = delete;

	int Port() const { return BoundPort; }
	/** The next datagram, or false after TimeoutSeconds without one. */
	bool Receive(std::string& OutBytes, double TimeoutSeconds = 5.0);
	/** Every datagram until one contains Marker (included) or none comes for TimeoutSeconds. */
	std::vector<std::string> ReceiveUntil(const std::string& Marker, double TimeoutSeconds = 5.0);

private:
	int Socket = -1;
	int BoundPort = 0;
};
