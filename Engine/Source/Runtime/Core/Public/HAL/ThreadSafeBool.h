#pragma once

#include "CoreTypes.h"
#include "HAL/ThreadSafeCounter.h"

/** A flag that several threads may read and set at once. */
class FThreadSafeBool : private FThreadSafeCounter
{
public:
	FThreadSafeBool(bool bValue = false)
		: FThreadSafeCounter(bValue ? 1 : 0)
	{
	}

	operator bool() const { return GetValue() != 0; }
	bool operator==(bool bValue) const { return (GetValue() != 0) == bValue; }
	bool operator!=(bool bValue) const { return (GetValue() != 0) != bValue; }
	FThreadSafeBool& operator=(bool bNewValue)
	{
		Set(bNewValue ? 1 : 0);
		return *this;
	}
	/** Sets the flag and returns what it was before. */
	bool AtomicSet(bool bNewValue) { return Set(bNewValue ? 1 : 0) != 0; }
};
