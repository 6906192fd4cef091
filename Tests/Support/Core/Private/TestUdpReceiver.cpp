#include "TestUdpReceiver.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

FTestUdpReceiver::FTestUdpReceiver()
{
	Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	sockaddr_in Address {};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	Address.sin_port = 0;
	if (Socket < 0 || bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0)
	{
		ADD_FAILURE() << "no UDP socket for the receiver";
		return;
	}
	// Room for a burst of the largest datagrams.
	int BufferSize = 4 * 1024 * 1024;
	setsockopt(Socket, SOL_SOCKET, SO_RCVBUF, &BufferSize, sizeof(BufferSize));
	socklen_t Length = sizeof(Address);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
	BoundPort = ntohs(Address.sin_port);
}

FTestUdpReceiver::~FTestUdpReceiver()
{
	if (Socket >= 0)
	{
		close(Socket);
	}
}

bool FTestUdpReceiver::Receive(std::string& OutBytes, double TimeoutSeconds)
{
	pollfd Poll {Socket, POLLIN, 0};
	if (poll(&Poll, 1, (int)(TimeoutSeconds * 1000.0)) <= 0)
	{
		return false;
	}
	std::string Buffer(65536, '\0');
	const ssize_t Received = recv(Socket, Buffer.data(), Buffer.size(), 0);
	if (Received < 0)
	{
		return false;
	}
	OutBytes.assign(Buffer.data(), (size_t)Received);
	return true;
}

std::vector<std::string> FTestUdpReceiver::ReceiveUntil(const std::string& Marker, double TimeoutSeconds)
{
	std::vector<std::string> Datagrams;
	std::string Bytes;
	while (Receive(Bytes, TimeoutSeconds))
	{
		Datagrams.push_back(Bytes);
		if (Bytes.find(Marker) != std::string::npos)
		{
			break;
		}
	}
	return Datagrams;
}
