#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"

/** Holds a read lock for the lifetime of a scope. */
class FReadScopeLock
{
public:
	explicit FReadScopeLock(FRWLock& InLock)
		: Lock(InLock)
	{
		Lock.ReadLock();
	}
	~FReadScopeLock()
	{
		Lock.ReadUnlock();
	}
	FReadScopeLock(const FReadScopeLock&) = delete;
	FReadScopeLock& operator=(const FReadScopeLock&) = delete;

private:
	FRWLock& Lock;
};

/** Holds a write lock for the lifetime of a scope. */
class FWriteScopeLock
{
public:
	explicit FWriteScopeLock(FRWLock& InLock)
		: Lock(InLock)
	{
		Lock.WriteLock();
	}
	~FWriteScopeLock()
	{
		Lock.WriteUnlock();
	}
	FWriteScopeLock(const FWriteScopeLock&) = delete;
	FWriteScopeLock& operator=(const FWriteScopeLock&) = delete;

private:
	FRWLock& Lock;
};

enum FRWScopeLockType
{
	SLT_ReadOnly = 0,
	SLT_Write,
};

/** Holds a read or a write lock for the lifetime of a scope; a read lock can be raised to a write lock. */
class FRWScopeLock
{
public:
	FRWScopeLock(FRWLock& InLockObject, FRWScopeLockType InLockType)
		: LockObject(InLockObject)
		, LockType(InLockType)
	{
		if (LockType == SLT_ReadOnly)
		{
			LockObject.ReadLock();
		}
		else
		{
			LockObject.WriteLock();
		}
	}
	~FRWScopeLock()
	{
		if (LockType == SLT_ReadOnly)
		{
			LockObject.ReadUnlock();
		}
		else
		{
			LockObject.WriteUnlock();
		}
	}
	FRWScopeLock(const FRWScopeLock&) = delete;
	FRWScopeLock& operator=(const FRWScopeLock&) = delete;

	/**
	 * Trades the read lock for a write lock. Another writer may run in between, so what was read before
	 * must be checked again afterwards.
	 */
	void ReleaseReadOnlyLockAndAcquireWriteLock_USE_WITH_CAUTION()
	{
		if (LockType == SLT_ReadOnly)
		{
			LockObject.ReadUnlock();
			LockObject.WriteLock();
			LockType = SLT_Write;
		}
	}

private:
	FRWLock& LockObject;
	FRWScopeLockType LockType;
};
