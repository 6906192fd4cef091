#pragma once

namespace norvo
{

/**
 * A boolean that one thread sets and another polls, safe without a lock. Header-only: callers set it by assignment
 * (`flag = true`) and the library reads it, with no symbol of the library involved.
 */
class StopFlag
{
public:
	StopFlag() : m_value(false) {}
	StopFlag(const StopFlag&) = delete;
	StopFlag& operator=(const StopFlag&) = delete;

	StopFlag& operator=(bool value)
	{
		__atomic_store_n(&m_value, value, __ATOMIC_SEQ_CST);
		return *this;
	}

	operator bool() const { return __atomic_load_n(&m_value, __ATOMIC_SEQ_CST); }

private:
	bool m_value;
};

} // namespace norvo
