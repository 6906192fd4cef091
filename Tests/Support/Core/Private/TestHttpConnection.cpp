#include "TestHttpConnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	/** Milliseconds left until Deadline, at least 0. */
	int MillisecondsUntil(std::chrono::steady_clock::time_point Deadline)
	{
		const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
		return (int)std::max<long long>(Left, 0);
	}

	std::string Lowered(std::string Text)
	{
		std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char Char) { return (char)std::tolower(Char); });
		return Text;
	}

	/** The length of a whole reply at the start of Text, or 0 while it is not whole. */
	size_t WholeReplyLength(const std::string& Text)
	{
		const size_t HeadEnd = Text.find("\r\n\r\n");
		if (HeadEnd == std::string::npos)
		{
			return 0;
		}
		const std::string Head = Text.substr(0, HeadEnd + 4);
		const std::string Length = FTestHttpConnection::HeaderOf(Head, "Content-Length");
		const size_t BodyLength = Length.empty() ? 0 : (size_t)std::stoull(Length);
		return Text.size() >= HeadEnd + 4 + BodyLength ? HeadEnd + 4 + BodyLength : 0;
	}
}

FTestHttpConnection::FTestHttpConnection(const std::string& Address, int Port, const std::string& SourceAddress)
{
	Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in Target {};
	Target.sin_family = AF_INET;
	Target.sin_port = htons((uint16_t)Port);
	sockaddr_in Source {};
	Source.sin_family = AF_INET;
	const bool bBound = SourceAddress.empty()
		|| (inet_pton(AF_INET, SourceAddress.c_str(), &Source.sin_addr) == 1 && bind(Socket, reinterpret_cast<sockaddr*>(&Source), sizeof(Source)) == 0);
	if (Socket < 0 || !bBound || inet_pton(AF_INET, Address.c_str(), &Target.sin_addr) != 1 || connect(Socket, reinterpret_cast<sockaddr*>(&Target), sizeof(Target)) != 0)
	{
		Close();
	}
}

FTestHttpConnection::~FTestHttpConnection()
{
	Close();
}

void FTestHttpConnection::Shutdown()
{
	if (Socket >= 0)
	{
		shutdown(Socket, SHUT_RDWR);
	}
}

void FTestHttpConnection::Close()
{
	if (Socket >= 0)
	{
		close(Socket);
		Socket = -1;
	}
}

bool FTestHttpConnection::Send(const std::string& Bytes)
{
	size_t Sent = 0;
	while (Socket >= 0 && Sent < Bytes.size())
	{
		const ssize_t Count = send(Socket, Bytes.data() + Sent, Bytes.size() - Sent, MSG_NOSIGNAL);
		if (Count <= 0)
		{
			return false;
		}
		Sent += (size_t)Count;
	}
	return Socket >= 0;
}

bool FTestHttpConnection::HasAnswered() const
{
	pollfd Poll {Socket, POLLIN, 0};
	return Socket >= 0 && poll(&Poll, 1, 0) > 0;
}

std::string FTestHttpConnection::ReadReply(double TimeoutSeconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(TimeoutSeconds));
	std::string Reply;
	char Buffer[64 * 1024];
	bContinued = false;
	while (Socket >= 0)
	{
		// An interim "100 Continue" is not the reply.
		while (Reply.compare(0, 12, "HTTP/1.1 100") == 0 && Reply.find("\r\n\r\n") != std::string::npos)
		{
			Reply.erase(0, Reply.find("\r\n\r\n") + 4);
			bContinued = true;
		}
		if (const size_t Length = WholeReplyLength(Reply))
		{
			return Reply.substr(0, Length);
		}
		pollfd Poll {Socket, POLLIN, 0};
		if (poll(&Poll, 1, MillisecondsUntil(Deadline)) <= 0)
		{
			break;
		}
		const ssize_t Count = recv(Socket, Buffer, sizeof(Buffer), 0);
		if (Count <= 0)
		{
			break;
		}
		Reply.append(Buffer, (size_t)Count);
	}
	return Reply;
}

bool FTestHttpConnection::WaitForClose(double TimeoutSeconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(TimeoutSeconds));
	char Buffer[64 * 1024];
	while (Socket >= 0)
	{
		pollfd Poll {Socket, POLLIN, 0};
		if (poll(&Poll, 1, MillisecondsUntil(Deadline)) <= 0)
		{
			return false;
		}
		if (recv(Socket, Buffer, sizeof(Buffer), 0) <= 0)
		{
			return true;
		}
	}
	return true;
}

int FTestHttpConnection::StatusOf(const std::string& Reply)
{
	if (Reply.compare(0, 5, "HTTP/") != 0 || Reply.find(' ') == std::string::npos)
	{
		return 0;
	}
	return std::atoi(Reply.c_str() + Reply.find(' ') + 1);
}

std::string FTestHttpConnection::HeaderOf(const std::string& Reply, const std::string& Name)
{
	const std::string Head = Lowered(Reply.substr(0, Reply.find("\r\n\r\n")));
	const size_t At = Head.find("\r\n" + Lowered(Name) + ":");
	if (At == std::string::npos)
	{
		return std::string();
	}
	const size_t ValueStart = Reply.find_first_not_of(' ', At + 3 + Name.size());
	return Reply.substr(ValueStart, Reply.find("\r\n", ValueStart) - ValueStart);
}

std::string FTestHttpConnection::BodyOf(const std::string& Reply)
{
	const size_t HeadEnd = Reply.find("\r\n\r\n");
	return HeadEnd == std::string::npos ? std::string() : Reply.substr(HeadEnd + 4);
}
