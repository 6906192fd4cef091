/*
 * Converts IPv4 addresses to and from text, splits address lists, turns deadlines into poll
 * timeouts, and runs a non-blocking TCP socket that exchanges newline-terminated lines.
 * LineChannel owns one descriptor and one LineBuffer: readLine hands out complete buffered lines
 * first and only then polls and receives more, appending to the buffer. discardUnasked empties
 * both the buffer and the socket, so the next line read answers the next request. Every wait goes
 * through poll with millisecondsUntil, so a deadline already past gives a zero timeout instead of
 * blocking.
 */
#include "LineChannel.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/types.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace norvo
{
namespace detail
{

bool parseIPv4(const char* text, in_addr& address)
{
	// The short-circuit keeps null from reaching inet_pton, which returns 1 only for a complete
	// dotted quad.
	return text && *text && inet_pton(AF_INET, text, &address) == 1;
}

std::string formatIPv4(const in_addr& address)
{
	char text[INET_ADDRSTRLEN] = {0};
	inet_ntop(AF_INET, &address, text, sizeof(text));
	return text;
}

std::vector<std::string> splitAddressList(const char* text)
{
	std::vector<std::string> addresses;
	std::string current;
	for (const char* cursor = text; cursor && *cursor; ++cursor)
	{
		if (*cursor == ',')
		{
			addresses.push_back(current);
			current.clear();
		}
		else if (*cursor != ' ')
		{
			current += *cursor;
		}
	}
	// The last entry has no comma after it, so it is pushed here.
	addresses.push_back(current);
	addresses.erase(std::remove(addresses.begin(), addresses.end(), std::string()), addresses.end());
	return addresses;
}

int millisecondsUntil(Clock::time_point deadline)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	if (left <= 0)
	{
		return 0;
	}
	// poll takes an int timeout, so a far deadline is clamped rather than overflowing.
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

bool LineBuffer::append(const char* data, size_t size)
{
	const void* lastBreak = memrchr(data, '\n', size);
	// With a break, only the bytes after it are unfinished; without one, the held unfinished line
	// grows. Held 10 and received "ab\ncd" (5 bytes): 5 - 2 - 1 = 2. Received "abcde" instead: 10
	// + 5 = 15.
	const size_t unfinished = lastBreak ? size - (static_cast<const char*>(lastBreak) - data) - 1 : m_unfinished + size;
	if (unfinished > MaxLineLength)
	{
		// Nothing is appended and the held state is unchanged.
		return false;
	}
	m_unfinished = unfinished;
	m_data.append(data, size);
	return true;
}

bool LineBuffer::takeLine(std::string& line)
{
	const char* begin = m_data.data() + m_start;
	const size_t held = m_data.size() - m_start;
	// The search starts past the bytes already found to hold no break, so a line arriving in many
	// pieces is scanned once overall.
	const void* found = memchr(begin + m_scanned, '\n', held - m_scanned);
	if (!found)
	{
		// Remembers the whole held span as scanned, so the next call looks only at bytes appended
		// after it.
		m_scanned = held;
		return false;
	}
	size_t length = static_cast<size_t>(static_cast<const char*>(found) - begin);
	// Taken before "\r" is stripped, so both "\r" and "\n" are consumed.
	const size_t next = m_start + length + 1;
	if (length > 0 && begin[length - 1] == '\r')
	{
		--length;
	}
	line.assign(begin, length);
	m_start = next;
	m_scanned = 0;
	// Taken lines are dropped in one go once they make up most of the data, so each byte moves at most once more.
	if (m_start == m_data.size())
	{
		m_data.clear();
		m_start = 0;
	}
	else if (m_start > m_data.size() / 2)
	{
		m_data.erase(0, m_start);
		m_start = 0;
	}
	return true;
}

void LineBuffer::clear()
{
	m_data.clear();
	m_start = 0;
	m_scanned = 0;
	m_unfinished = 0;
}

LineChannel::~LineChannel()
{
	close();
}

bool LineChannel::connect(const in_addr& address, int port, Clock::time_point deadline, std::string& error)
{
	close();
	// Non-blocking, so connect returns EINPROGRESS and the wait can be bounded by poll below.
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
			// An interrupted poll is retried with the time left recomputed from the deadline.
			result = poll(&polled, 1, millisecondsUntil(deadline));
		} while (result < 0 && errno == EINTR);
		if (result <= 0)
		{
			error = result == 0 ? "timed out" : describeError(errno);
			::close(fd);
			return false;
		}
		int socketError = 0;
		socklen_t length = sizeof(socketError);
		// Writability only says the attempt ended; SO_ERROR says whether it succeeded.
		if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0)
		{
			socketError = errno;
		}
		if (socketError != 0)
		{
			::close(fd);
			error = describeError(socketError);
			return false;
		}
		// Lets a connection finished by poll take the success path below.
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
	// The descriptor stays open, so its number cannot be reused while another thread still polls
	// or receives on it; that thread sees end of stream instead.
	if (m_fd >= 0)
	{
		::shutdown(m_fd, SHUT_RDWR);
	}
}

bool LineChannel::discardUnasked(std::string& error)
{
	if (m_fd < 0)
	{
		error = "not connected";
		return false;
	}
	// Bytes already buffered count toward the limit as well.
	size_t dropped = m_buffer.size();
	m_buffer.clear();
	for (;;)
	{
		char buffer[4096];
		// MSG_DONTWAIT makes recv report EAGAIN once nothing is pending, which is the successful
		// exit.
		const ssize_t received = recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
		if (received > 0)
		{
			dropped += static_cast<size_t>(received);
			if (dropped > LineBuffer::MaxLineLength)
			{
				error = "sent more than " + std::to_string(LineBuffer::MaxLineLength) + " bytes it was not asked for";
				return false;
			}
			continue;
		}
		if (received == 0)
		{
			error = "connection closed";
			return false;
		}
		if (errno == EINTR)
		{
			continue;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK)
		{
			return true;
		}
		error = errno == ECONNRESET ? "connection closed" : describeError(errno);
		return false;
	}
}

bool LineChannel::sendLine(const std::string& line, Clock::time_point deadline, std::string& error)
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
		// MSG_NOSIGNAL turns a closed peer into EPIPE instead of a signal that would end the
		// process.
		const ssize_t result = send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
		if (result < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			if (errno == EAGAIN || errno == EWOULDBLOCK)
			{
				// A peer that stops reading must not hold the sender past its deadline.
				if (Clock::now() >= deadline)
				{
					error = "timed out";
					return false;
				}
				pollfd polled{m_fd, POLLOUT, 0};
				// The poll result is not checked: the loop retries send and tests the deadline
				// again.
				poll(&polled, 1, millisecondsUntil(deadline));
				continue;
			}
			error = errno == ECONNRESET || errno == EPIPE ? "connection closed" : describeError(errno);
			return false;
		}
		// A partial send continues from where it stopped.
		sent += static_cast<size_t>(result);
	}
	return true;
}

bool LineChannel::readLine(std::string& line, Clock::time_point deadline, std::string& error)
{
	for (;;)
	{
		// A buffered line is returned even after the deadline or when the socket is closed.
		if (m_buffer.takeLine(line))
		{
			return true;
		}
		if (m_fd < 0)
		{
			error = "not connected";
			return false;
		}
		// Checked before every read, not only when the peer is quiet: a peer that keeps sending without ever ending
		// its line would otherwise hold the reader for as long as it likes.
		if (Clock::now() >= deadline)
		{
			error = "timed out";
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
			// A poll timeout loops back so the deadline check above reports "timed out".
			continue;
		}
		char buffer[4096];
		const ssize_t received = recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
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
		// A too-long line fails the read; the received bytes are dropped.
		if (!m_buffer.append(buffer, static_cast<size_t>(received)))
		{
			error = "sent a line longer than " + std::to_string(LineBuffer::MaxLineLength) + " bytes";
			return false;
		}
	}
}

} // namespace detail
} // namespace norvo
