#pragma once

#include <netinet/in.h>

#include <chrono>
#include <string>
#include <vector>

namespace norvo
{
namespace detail
{

using Clock = std::chrono::steady_clock;

/** Strict dotted IPv4 ("127.0.0.5"); null and empty texts fail. */
bool parseIPv4(const char* text, in_addr& address);
std::string formatIPv4(const in_addr& address);

/** The entries of an address list the library is configured with: separated by ",", spaces and empty entries dropped. */
std::vector<std::string> splitAddressList(const char* text);

/** Milliseconds left until `deadline`, at least 0. */
int millisecondsUntil(Clock::time_point deadline);

/**
 * Splits received bytes into "\n"-terminated lines. A peer that never ends its line cannot make it hold more than
 * `MaxLineLength` bytes, and every byte is looked at once however the data is split.
 */
class LineBuffer
{
public:
	static constexpr size_t MaxLineLength = 64 * 1024;

	/** Adds received bytes; false when the unfinished line grows past `MaxLineLength` (the bytes are then dropped). */
	bool append(const char* data, size_t size);
	/** The next complete line without its "\n" (or "\r\n"); false while none is complete. */
	bool takeLine(std::string& line);
	/** Bytes held, complete lines included. */
	size_t size() const { return m_data.size() - m_start; }
	void clear();

private:
	std::string m_data;
	/** Where the first line not yet taken starts. */
	size_t m_start = 0;
	/** How far from `m_start` the data is known to hold no "\n". */
	size_t m_scanned = 0;
	/** Length of the line still unfinished at the end of the data. */
	size_t m_unfinished = 0;
};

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

	/**
	 * Drops what the peer sent without being asked, so that the next answer read belongs to the next request. Fails
	 * when the peer closed the connection or keeps sending more than a line's worth of it.
	 */
	bool discardUnasked(std::string& error);
	bool sendLine(const std::string& line, Clock::time_point deadline, std::string& error);
	/**
	 * The next line without its "\n" (or "\r\n"). On failure `error` is "timed out", "connection closed", the line being
	 * too long or another reason. The deadline holds however fast data keeps arriving.
	 */
	bool readLine(std::string& line, Clock::time_point deadline, std::string& error);

private:
	int m_fd = -1;
	LineBuffer m_buffer;
};

} // namespace detail
} // namespace norvo
