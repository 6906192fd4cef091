#include "RefusedSenders.h"

namespace norvo
{
namespace detail
{

RefusedSenders::RefusedSenders(Clock::duration interval)
	: m_interval(interval)
{
}

int RefusedSenders::count(uint32_t sender, Clock::time_point now)
{
	auto found = m_senders.find(sender);
	if (found == m_senders.end())
	{
		if (m_senders.size() >= MaxSenders)
		{
			forgetQuietSenders(now);
		}
		// Every sender kept is within its interval: a flood of new addresses is dropped without a line each.
		if (m_senders.size() >= MaxSenders)
		{
			return 0;
		}
		m_senders.emplace(sender, Sender{now, 0});
		return 1;
	}
	Sender& known = found->second;
	if (now - known.Written < m_interval)
	{
		++known.Held;
		return 0;
	}
	const int reported = known.Held + 1;
	known.Written = now;
	known.Held = 0;
	return reported;
}

void RefusedSenders::forgetQuietSenders(Clock::time_point now)
{
	for (auto it = m_senders.begin(); it != m_senders.end();)
	{
		it = now - it->second.Written >= m_interval ? m_senders.erase(it) : std::next(it);
	}
}

} // namespace detail
} // namespace norvo
