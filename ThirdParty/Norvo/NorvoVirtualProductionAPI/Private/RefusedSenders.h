#pragma once

#include <stdint.h>

#include <chrono>
#include <unordered_map>

namespace norvo
{
namespace detail
{

/**
 * Counts the datagrams of senders that are not engines of the stage, and says when a sender's count is due to be
 * written: at its first datagram, then at most once per interval, with what came meanwhile. Anyone can send datagrams,
 * so what it keeps is bounded whatever arrives.
 */
class RefusedSenders
{
public:
	using Clock = std::chrono::steady_clock;

	static constexpr size_t MaxSenders = 1024;

	explicit RefusedSenders(Clock::duration interval);

	/**
	 * Counts one datagram of `sender` (an IPv4 address in network order) at `now`. When a line is due, the number of
	 * datagrams it is to report (this one included); otherwise 0.
	 */
	int count(uint32_t sender, Clock::time_point now);

private:
	struct Sender
	{
		Clock::time_point Written;
		int Held = 0;
	};

	/** Forgets the senders whose interval is over; what they sent since their last line is not reported. */
	void forgetQuietSenders(Clock::time_point now);

	Clock::duration m_interval;
	std::unordered_map<uint32_t, Sender> m_senders;
};

} // namespace detail
} // namespace norvo
