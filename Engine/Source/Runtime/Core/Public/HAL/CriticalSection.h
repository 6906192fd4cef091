#pragma once

#include "CoreTypes.h"
#include <mutex>
#include <shared_mutex>

/** A lock that the thread holding it may take again (re-entrant), as the engine's critical sections are. */
class FCriticalSection
{
public:
	FCriticalSection() = default;
	FCriticalSection(const FCriticalSection&) = delete;
	FCriticalSection& operator=(const FCriticalSection&) = delete;

	FORCEINLINE void Lock() { Mutex.lock(); }
	FORCEINLINE bool TryLock() { return Mutex.try_lock(); }
	FORCEINLINE void Unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

/**
 * Many readers or one writer. Not re-entrant: a thread holding it must not take it again, in either mode.
 */
class FRWLock
{
public:
	FRWLock() = default;
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	FORCEINLINE void ReadLock() { Mutex.lock_shared(); }
	FORCEINLINE void WriteLock() { Mutex.lock(); }
	FORCEINLINE bool TryReadLock() { return Mutex.try_lock_shared(); }
	FORCEINLINE bool TryWriteLock() { return Mutex.try_lock(); }
	FORCEINLINE void ReadUnlock() { Mutex.unlock_shared(); }
	FORCEINLINE void WriteUnlock() { Mutex.unlock(); }

private:
	std::shared_mutex Mutex;
};
