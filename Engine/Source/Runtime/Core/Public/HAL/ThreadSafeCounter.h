#pragma once

#include "CoreTypes.h"
#include <atomic>

/** A 32-bit counter that several threads may change at once. Add, Subtract, Set and Reset return the old value. */
class FThreadSafeCounter
{
public:
	typedef int32 IntegerType;

	FThreadSafeCounter()
		: Counter(0)
	{
	}
	FThreadSafeCounter(const FThreadSafeCounter& Other)
		: Counter(Other.GetValue())
	{
	}
	FThreadSafeCounter(int32 Value)
		: Counter(Value)
	{
	}
	FThreadSafeCounter& operator=(const FThreadSafeCounter& Other) = delete;

	/** Returns the new value. */
	int32 Increment() { return Counter.fetch_add(1) + 1; }
	/** Returns the old value. */
	int32 Add(int32 Amount) { return Counter.fetch_add(Amount); }
	/** Returns the new value. */
	int32 Decrement() { return Counter.fetch_sub(1) - 1; }
	/** Returns the old value. */
	int32 Subtract(int32 Amount) { return Counter.fetch_sub(Amount); }
	/** Returns the old value. */
	int32 Set(int32 Value) { return Counter.exchange(Value); }
	/** Returns the old value. */
	int32 Reset() { return Counter.exchange(0); }
	int32 GetValue() const { return Counter.load(); }

private:
	std::atomic<int32> Counter;
};
