/*
 * Synchronization events built on a mutex, a condition variable and a triggered flag, in
 * manual-reset or auto-reset mode. The pool functions create and delete events rather than reuse
 * them, and FEventRef and FScopedEvent take an event from them and hand it back when done. An
 * FScopedEvent's destructor blocks until its event is triggered, unless IsReady already saw the
 * trigger.
 */
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
	/** An event over a mutex and a condition variable. */
	class FPThreadEvent final : public FEvent
	{
	public:
		bool Create(bool bInIsManualReset) override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bManualReset = bInIsManualReset;
			bTriggered = false;
			return true;
		}

		bool IsManualReset() override
		{
			return bManualReset;
		}

		void Trigger() override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bTriggered = true;
			// A manual-reset event wakes every waiter and stays set until Reset; an auto-reset one
			// wakes one.
			if (bManualReset)
			{
				Condition.notify_all();
			}
			else
			{
				Condition.notify_one();
			}
		}

		void Reset() override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bTriggered = false;
		}

		bool Wait(uint32 WaitTime, const bool bIgnoreThreadIdleStats) override
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			const auto IsTriggered = [this] { return bTriggered; };
			bool bSignalled;
			// 0xffffffff waits with no timeout; any other value is milliseconds, so 0 only tests
			// the flag. The predicate form rechecks the flag after spurious wakeups.
			if (WaitTime == 0xffffffffu)
			{
				Condition.wait(Lock, IsTriggered);
				bSignalled = true;
			}
			else
			{
				bSignalled = Condition.wait_for(Lock, std::chrono::milliseconds(WaitTime), IsTriggered);
			}
			// An auto-reset event lets exactly one waiter through per Trigger.
			if (bSignalled && !bManualReset)
			{
				bTriggered = false;
			}
			return bSignalled;
		}

	private:
		std::mutex Mutex;
		std::condition_variable Condition;
		bool bManualReset = false;
		bool bTriggered = false;
	};
}

FEvent* FLinuxPlatformProcess::CreateSynchEvent(bool bIsManualReset)
{
	FEvent* Event = new FPThreadEvent();
	Event->Create(bIsManualReset);
	return Event;
}

// The pool hands out fresh events: reusing one that a careless owner still waits on would wake the wrong waiter.
FEvent* FLinuxPlatformProcess::GetSynchEventFromPool(bool bIsManualReset)
{
	return CreateSynchEvent(bIsManualReset);
}

void FLinuxPlatformProcess::ReturnSynchEventToPool(FEvent* Event)
{
	delete Event;
}

FEventRef::FEventRef(EEventMode Mode)
	: Event(FPlatformProcess::GetSynchEventFromPool(Mode == EEventMode::ManualReset))
{
}

FEventRef::~FEventRef()
{
	FPlatformProcess::ReturnSynchEventToPool(Event);
}

FScopedEvent::FScopedEvent()
	: Event(FPlatformProcess::GetSynchEventFromPool(false))
{
}

FScopedEvent::~FScopedEvent()
{
	if (Event)
	{
		Event->Wait();
		FPlatformProcess::ReturnSynchEventToPool(Event);
	}
}

void FScopedEvent::Trigger()
{
	if (Event)
	{
		Event->Trigger();
	}
}

bool FScopedEvent::IsReady()
{
	// Polls for 1 ms; once the trigger is seen the event is released, and every later call returns
	// true.
	if (Event && Event->Wait(1))
	{
		FPlatformProcess::ReturnSynchEventToPool(Event);
		Event = nullptr;
		return true;
	}
	return Event == nullptr;
}
