#include "RemoteControlConnection.h"
#include "HAL/PlatformTime.h"
#include "RemoteControlRequestFraming.h"
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace
{
	const char* ReasonPhrase(int32 Status)
	{
		switch (Status)
		{
			case 400: return "Bad Request";
			case 403: return "Forbidden";
			case 404: return "Not Found";
			case 408: return "Request Timeout";
			case 413: return "Payload Too Large";
			case 415: return "Unsupported Media Type";
			case 414: return "URI Too Long";
			case 431: return "Request Header Fields Too Large";
			case 501: return "Not Implemented";
			case 505: return "HTTP Version Not Supported";
			case 503: return "Service Unavailable";
			default: return "Error";
		}
	}

	FString SecondsText(double Seconds)
	{
		return FString::Printf(TEXT("%g seconds"), Seconds);
	}
}

FRemoteControlConnection::FRemoteControlConnection(int InSocket, int InStopEvent, const FRemoteControlConnectionLimits& InLimits)
	: Socket(InSocket)
	, StopEvent(InStopEvent)
	, Limits(InLimits)
{
}

FRemoteControlConnection::EWait FRemoteControlConnection::WaitFor(short Events, double Deadline) const
{
	for (;;)
	{
		const double Left = Deadline - FPlatformTime::Seconds();
		if (Left <= 0.0)
		{
			return EWait::TimedOut;
		}
		pollfd Descriptors[2] = {{Socket, Events, 0}, {StopEvent, POLLIN, 0}};
		const int Ready = poll(Descriptors, 2, (int)FMath::Min(Left * 1000.0 + 1.0, 60000.0));
		if (Ready < 0 && errno != EINTR)
		{
			return EWait::Stopped;
		}
		if (Ready > 0)
		{
			if (Descriptors[1].revents != 0)
			{
				return EWait::Stopped;
			}
			if (Descriptors[0].revents != 0)
			{
				return EWait::Ready;
			}
		}
	}
}

bool FRemoteControlConnection::Receive(std::string& Buffer)
{
	char Chunk[64 * 1024];
	for (;;)
	{
		const ssize_t Received = recv(Socket, Chunk, sizeof(Chunk), MSG_DONTWAIT);
		if (Received > 0)
		{
			Buffer.append(Chunk, (size_t)Received);
			return true;
		}
		if (Received < 0 && errno == EINTR)
		{
			continue;
		}
		// A wait said there was something: nothing now means the client closed, as does an error.
		return Received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
	}
}

FRemoteControlConnection::EReadResult FRemoteControlConnection::ReadRequest(bool bFirstRequest, FHeadCheck AdmitsHead, FHeadCheck AdmitsBody, FRemoteControlRequest& OutRequest, FRemoteControlReply& OutRefusal)
{
	std::string Buffer;
	Buffer.swap(Pending);
	if (Buffer.empty())
	{
		// Nothing sent yet: a connection that stays quiet is closed without a word.
		const double FirstByteDeadline = FPlatformTime::Seconds() + (bFirstRequest ? Limits.HeadSeconds : Limits.IdleSeconds);
		if (WaitFor(POLLIN, FirstByteDeadline) != EWait::Ready || !Receive(Buffer) || Buffer.empty())
		{
			return EReadResult::Closed;
		}
	}

	FRemoteControlRequestFraming Framing(Limits.MaxHeadBytes, Limits.MaxBodyBytes);
	const double HeadDeadline = FPlatformTime::Seconds() + Limits.HeadSeconds;
	double BodyDeadline = 0.0;
	bool bHeadAdmitted = false;
	for (;;)
	{
		const FRemoteControlRequestFraming::EState State = Framing.Scan(Buffer.data(), Buffer.size());
		if (State == FRemoteControlRequestFraming::EState::Refused)
		{
			OutRefusal = FRemoteControlReply::Error(Framing.GetRefusalStatus(), Framing.GetRefusalMessage());
			return EReadResult::Refused;
		}
		// A request without a body is whole as soon as its head is.
		if (!bHeadAdmitted && (Framing.IsHeadComplete() || State == FRemoteControlRequestFraming::EState::Complete))
		{
			bHeadAdmitted = true;
			// Who may call is told by the head: a refused caller is answered before it is invited to send its body.
			int32 Status = 0;
			FString Message;
			if (!AdmitsHead(Framing.GetRequest(), Status, Message))
			{
				OutRefusal = FRemoteControlReply::Error(Status, Message);
				return EReadResult::Refused;
			}
			BodyDeadline = FPlatformTime::Seconds() + Limits.BodySeconds;
			if (Framing.IsWaitingForContinue())
			{
				if (!AdmitsBody(Framing.GetRequest(), Status, Message))
				{
					OutRefusal = FRemoteControlReply::Error(Status, Message);
					return EReadResult::Refused;
				}
				static const char Continue[] = "HTTP/1.1 100 Continue\r\n\r\n";
				if (!Write(Continue, sizeof(Continue) - 1))
				{
					return EReadResult::Closed;
				}
			}
		}
		if (State == FRemoteControlRequestFraming::EState::Complete)
		{
			Pending.assign(Buffer, Framing.GetRequestLength(), std::string::npos);
			OutRequest = Framing.TakeRequest();
			return EReadResult::Request;
		}
		switch (WaitFor(POLLIN, Framing.IsHeadComplete() ? BodyDeadline : HeadDeadline))
		{
			case EWait::TimedOut:
				OutRefusal = FRemoteControlReply::Error(408, Framing.IsHeadComplete()
					? FString::Printf(TEXT("The request body did not arrive whole within %s."), *SecondsText(Limits.BodySeconds))
					: FString::Printf(TEXT("The request head did not arrive whole within %s."), *SecondsText(Limits.HeadSeconds)));
				return EReadResult::Refused;
			case EWait::Stopped:
				return EReadResult::Closed;
			case EWait::Ready:
				break;
		}
		if (!Receive(Buffer))
		{
			return EReadResult::Closed;
		}
	}
}

bool FRemoteControlConnection::Write(const char* Data, size_t Size)
{
	const double Deadline = FPlatformTime::Seconds() + Limits.WriteSeconds;
	while (Size > 0)
	{
		const ssize_t Sent = send(Socket, Data, Size, MSG_DONTWAIT | MSG_NOSIGNAL);
		if (Sent > 0)
		{
			Data += Sent;
			Size -= (size_t)Sent;
			continue;
		}
		if (Sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
		{
			return false;
		}
		if (WaitFor(POLLOUT, Deadline) != EWait::Ready)
		{
			return false;
		}
	}
	return true;
}

void FRemoteControlConnection::DiscardUntilClosed()
{
	const double Deadline = FPlatformTime::Seconds() + 1.0;
	std::string Dropped;
	while (WaitFor(POLLIN, Deadline) == EWait::Ready && Receive(Dropped))
	{
		Dropped.clear();
	}
}

void FRemoteControlConnection::WriteClosingReply(const FRemoteControlReply& Reply)
{
	FTCHARToUTF8 Body(*Reply.Body, Reply.Body.Len());
	const std::string Head = "HTTP/1.1 " + std::to_string(Reply.Code) + " " + ReasonPhrase(Reply.Code) +
		"\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(Body.Length()) + "\r\nConnection: close\r\n\r\n";
	if (Write(Head.data(), Head.size()))
	{
		Write(Body.Get(), (size_t)Body.Length());
	}
}
