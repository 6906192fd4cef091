#pragma once

#include <netinet/in.h>

#include <chrono>
#include <string>

namespace norvo
{
namespace detail
{

using Clock = std::chrono::steady_clock;

/** Strict dotted IPv4 ("127.0.0.5"); null and empty texts fail. */
bool parseIPv4(const char* text, in_addr& address);
std::string formatIPv4(const in_addr& address);

/** Milliseconds left until `deadline`, at least 0. */
int millisecondsUntil(Clock::time_point deadline);

/**
 * One TCP connection that exchanges "\n"-terminated lines, every wait bounded by a deadline. Not thread-safe: each
 * owner serialises its own use.
 */
class LineChannel
{
public:
	LineChannel() = default;
	~LineChannel();
	LineChannel(const LineChannel&) = delete;
	LineChannel& operator=(const LineChannel&) = delete;

	/** Connects to `address`:`port`; on failure `error` says why ("connection refused", "timed out", ...). */
	bool connect(const in_addr& address, int port, Clock::time_point deadline, std::string& error);
	bool isOpen() const { return m_fd >= 0; }
	void close();
	/** Shuts the connection down without releasing it, so that a reader blocked on another thread returns. */
	void shutdown();

	bool sendLine(const std::string& line, std::string& error);
	/** The next line without its "\n" (or "\r\n"). On failure `error` is "timed out", "connection closed" or the reason. */
	bool readLine(std::string& line, Clock::time_point deadline, std::string& error);
	/** As `readLine`, with no deadline. */
	bool readLineBlocking(std::string& line, std::string& error);

private:
	bool takeBufferedLine(std::string& line);

	int m_fd = -1;
	std::string m_buffer;
};

} // namespace detail
} // namespace norvo
