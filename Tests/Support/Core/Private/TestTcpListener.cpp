#include "TestTcpListener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FTestTcpListener::FTestTcpListener(const std::string& InAddress)
	: Address(InAddress)
{
	Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	sockaddr_in Bound {};
	Bound.sin_family = AF_INET;
	socklen_t Length = sizeof(Bound);
	if (Socket < 0 || inet_pton(AF_INET, Address.c_str(), &Bound.sin_addr) != 1 || bind(Socket, reinterpret_cast<sockaddr*>(&Bound), sizeof(Bound)) != 0
		|| listen(Socket, 8) != 0 || getsockname(Socket, reinterpret_cast<sockaddr*>(&Bound), &Length) != 0)
	{
		ADD_FAILURE() << "no TCP listener on " << Address;
		return;
	}
	BoundPort = ntohs(Bound.sin_port);
}

FTestTcpListener::~FTestTcpListener()
{
	if (Socket >= 0)
	{
		close(Socket);
	}
}

bool FTestTcpListener::WasConnectedTo()
{
	const int Connection = Socket >= 0 ? accept(Socket, nullptr, nullptr) : -1;
	if (Connection < 0)
	{
		return false;
	}
	close(Connection);
	return true;
}
