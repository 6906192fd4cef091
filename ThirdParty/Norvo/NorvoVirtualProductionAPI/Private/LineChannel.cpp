#include "LineChannel.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvo
{
namespace detail
{

bool parseIPv4(const char* text, in_addr& address)
{
	return text && *text && inet_pton(AF_INET, text, &address) == 1;
}

std::string formatIPv4(const in_addr& address)
{
	char text[INET_ADDRSTRLEN] = {0};
	inet_ntop(AF_INET, &address, text, sizeof(text));
	return text;
}

int millisecondsUntil(Clock::time_point deadline)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	if (left <= 0)
	{
		return 0;
	}
	return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

namespace
{
std::string describeError(int code)
{
	switch (code)
	{
		case ECONNREFUSED:
			return "connection refused";
		case ETIMEDOUT:
			return "timed out";
		default:
			return strerror(code);
	}
}
}

LineChannel::~LineChannel()
{
	close();
}

bool LineChannel::connect(const in_addr& address, int port, Clock::time_point deadline, std::string& error)
{
	close();
	const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
	{
		error = describeError(errno);
		return false;
	}
	sockaddr_in endpoint{};
	endpoint.sin_family = AF_INET;
	endpoint.sin_port = htons(static_cast<uint16_t>(port));
	endpoint.sin_addr = address;
	int result = ::connect(fd, reinterpret_cast<sockaddr*>(&endpoint), sizeof(endpoint));
	if (result != 0 && errno == EINPROGRESS)
	{
		pollfd polled{fd, POLLOUT, 0};
		do
		{
			result = poll(&polled, 1, millisecondsUntil(deadline));
		} while (result < 0 && errno == EINTR);
		if (result == 0)
		{
			::close(fd);
			error = "timed out";
			return false;
		}
		int socketError = 0;
		socklen_t length = sizeof(socketError);
		getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
		if (socketError != 0)
		{
			::close(fd);
			error = describeError(socketError);
			return false;
		}
		result = 0;
	}
	if (result != 0)
	{
		error = describeError(errno);
		::close(fd);
		return false;
	}
	// Requests are single short lines: send them at once.
	const int noDelay = 1;
	setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
	m_fd = fd;
	m_buffer.clear();
	return true;
}

void LineChannel::close()
{
	if (m_fd >= 0)
	{
		::close(m_fd);
		m_fd = -1;
	}
	m_buffer.clear();
}

void LineChannel::shutdown()
{
	if (m_fd >= 0)
	{
		::shutdown(m_fd, SHUT_RDWR);
	}
}

bool LineChannel::sendLine(const std::string& line, std::string& error)
{
	if (m_fd < 0)
	{
		error = "not connected";
		return false;
	}
	const std::string data = line + "\n";
	size_t sent = 0;
	while (sent < data.size())
	{
		const ssize_t result = send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
		if (result < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			if (errno == EAGAIN || errno == EWOULDBLOCK)
			{
				pollfd polled{m_fd, POLLOUT, 0};
				poll(&polled, 1, 1000);
				continue;
			}
			error = describeError(errno);
			return false;
		}
		sent += static_cast<size_t>(result);
	}
	return true;
}

bool LineChannel::takeBufferedLine(std::string& line)
{
	const size_t lineEnd = m_buffer.find('\n');
	if (lineEnd == std::string::npos)
	{
		return false;
	}
	line = m_buffer.substr(0, lineEnd);
	m_buffer.erase(0, lineEnd + 1);
	if (!line.empty() && line.back() == '\r')
	{
		line.pop_back();
	}
	return true;
}

bool LineChannel::readLine(std::string& line, Clock::time_point deadline, std::string& error)
{
	for (;;)
	{
		if (takeBufferedLine(line))
		{
			return true;
		}
		if (m_fd < 0)
		{
			error = "not connected";
			return false;
		}
		pollfd polled{m_fd, POLLIN, 0};
		const int ready = poll(&polled, 1, millisecondsUntil(deadline));
		if (ready < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			error = describeError(errno);
			return false;
		}
		if (ready == 0)
		{
			error = "timed out";
			return false;
		}
		char buffer[4096];
		const ssize_t received = recv(m_fd, buffer, sizeof(buffer), 0);
		if (received == 0)
		{
			error = "connection closed";
			return false;
		}
		if (received < 0)
		{
			if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
			{
				continue;
			}
			error = errno == ECONNRESET ? "connection closed" : describeError(errno);
			return false;
		}
		m_buffer.append(buffer, static_cast<size_t>(received));
	}
}

bool LineChannel::readLineBlocking(std::string& line, std::string& error)
{
	// A deadline far enough away to mean "until something happens".
	return readLine(line, Clock::now() + std::chrono::hours(24 * 365), error);
}

} // namespace detail
} // namespace norvo
