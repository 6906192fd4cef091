#pragma once

#include "CoreTypes.h"
#include <type_traits>

struct FTimespan;

/**
 * A signal threads wait on. An auto-reset event wakes one waiter per Trigger and resets itself as that waiter
 * leaves (a Trigger with nobody waiting is kept for the next Wait); a manual-reset event wakes every waiter and
 * stays signalled until Reset. Get one from FPlatformProcess::GetSynchEventFromPool and give it back with
 * FPlatformProcess::ReturnSynchEventToPool (or hold it in an FEventRef).
 */
class CORE_API FEvent
{
public:
	FEvent() = default;
	virtual ~FEvent() = default;
	FEvent(const FEvent&) = delete;
	FEvent& operator=(const FEvent&) = delete;

	virtual bool Create(bool bIsManualReset = false) = 0;
	virtual bool IsManualReset() = 0;
	virtual void Trigger() = 0;
	virtual void Reset() = 0;

	/** Waits until triggered or WaitTime milliseconds pass (MAX_uint32: forever); true when triggered. */
	virtual bool Wait(uint32 WaitTime, const bool bIgnoreThreadIdleStats = false) = 0;

	/** Waits until triggered. */
	bool Wait() { return Wait(0xffffffffu); }

	/** Waits until triggered or the time span passes; true when triggered. */
	template <typename TimespanType, typename = std::enable_if_t<!std::is_arithmetic<TimespanType>::value>>
	bool Wait(const TimespanType& WaitTime, const bool bIgnoreThreadIdleStats = false)
	{
		const double Milliseconds = WaitTime.GetTotalMilliseconds();
		return Wait(Milliseconds <= 0.0 ? 0u : (Milliseconds >= 4294967294.0 ? 0xfffffffeu : (uint32)Milliseconds), bIgnoreThreadIdleStats);
	}
};

enum class EEventMode
{
	AutoReset,
	ManualReset
};

/** Owns an event from the pool for its lifetime. */
class CORE_API FEventRef
{
public:
	explicit FEventRef(EEventMode Mode = EEventMode::AutoReset);
	~FEventRef();
	FEventRef(const FEventRef&) = delete;
	FEventRef& operator=(const FEventRef&) = delete;

	FEvent* operator->() const { return Event; }
	FEvent* Get() { return Event; }

private:
	FEvent* Event;
};

/** An event whose destructor waits until it was triggered: the scope ends only after another thread signalled it. */
class CORE_API FScopedEvent
{
public:
	FScopedEvent();
	~FScopedEvent();
	FScopedEvent(const FScopedEvent&) = delete;
	FScopedEvent& operator=(const FScopedEvent&) = delete;

	void Trigger();
	/** True once triggered; the event is then consumed, so the destructor does not wait. */
	bool IsReady();
	FEvent* Get() { return Event; }

private:
	FEvent* Event;
};
