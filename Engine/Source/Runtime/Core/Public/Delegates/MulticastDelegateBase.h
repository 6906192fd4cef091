#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/DelegateInstanceInterface.h"
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace DelegatesPrivate
{
	/** Guards an invocation list only for the thread-safe policy; the default policy pays nothing. */
	template <bool bThreadSafe>
	struct TInvocationListLock
	{
		void lock() {}
		void unlock() {}
	};

	template <>
	struct TInvocationListLock<true>
	{
		std::mutex Mutex;
		void lock() { Mutex.lock(); }
		void unlock() { Mutex.unlock(); }
	};
}

/**
 * The invocation list of a multicast delegate of any signature.
 *
 * Each entry is shared with any broadcast in progress and carries a removed flag, so that a listener may add or
 * remove listeners (itself included) while being called: a broadcast calls the entries that were present when it
 * began and skips those removed since. A binding whose object has gone is skipped and dropped.
 */
template <typename InstanceType, typename UserPolicy>
class TMulticastDelegateBase
{
protected:
	struct FEntry
	{
		explicit FEntry(InstanceType* InInstance)
			: Instance(InInstance)
		{
		}
		std::unique_ptr<InstanceType> Instance;
		std::atomic<bool> bRemoved{false};
	};
	typedef std::shared_ptr<FEntry> FEntryRef;

public:
	TMulticastDelegateBase() = default;
	TMulticastDelegateBase(const TMulticastDelegateBase& Other)
	{
		CopyFrom(Other);
	}
	TMulticastDelegateBase& operator=(const TMulticastDelegateBase& Other)
	{
		if (this != &Other)
		{
			Clear();
			CopyFrom(Other);
		}
		return *this;
	}
	~TMulticastDelegateBase()
	{
		Clear();
	}

	/** True when at least one binding can still run. */
	bool IsBound() const
	{
		std::lock_guard<FLock> Lock(ListLock);
		for (const FEntryRef& Entry : InvocationList)
		{
			if (Entry->Instance->IsSafeToExecute())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* InUserObject) const
	{
		if (InUserObject == nullptr)
		{
			return false;
		}
		std::lock_guard<FLock> Lock(ListLock);
		for (const FEntryRef& Entry : InvocationList)
		{
			if (Entry->Instance->HasSameObject(InUserObject))
			{
				return true;
			}
		}
		return false;
	}

	/** Removes one binding by the handle Add returned; false when no binding has that handle. */
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		return RemoveWhere([&Handle](const InstanceType& Instance) { return Instance.GetHandle() == Handle; }, true) > 0;
	}

	/** Removes every binding to the object (raw, shared or UObject); returns how many were removed. */
	int32 RemoveAll(const void* InUserObject)
	{
		if (InUserObject == nullptr)
		{
			return 0;
		}
		return RemoveWhere([InUserObject](const InstanceType& Instance) { return Instance.HasSameObject(InUserObject); }, false);
	}

	void Clear()
	{
		RemoveWhere([](const InstanceType&) { return true; }, false);
	}

protected:
	typedef DelegatesPrivate::TInvocationListLock<UserPolicy::bThreadSafe> FLock;

	FDelegateHandle AddInstance(InstanceType* NewInstance)
	{
		if (NewInstance == nullptr || !NewInstance->IsSafeToExecute())
		{
			delete NewInstance;
			return FDelegateHandle();
		}
		const FDelegateHandle Handle = NewInstance->GetHandle();
		FEntryRef Entry = std::make_shared<FEntry>(NewInstance);
		std::vector<FEntryRef> Dropped;
		{
			std::lock_guard<FLock> Lock(ListLock);
			CompactLocked(Dropped);
			InvocationList.push_back(MoveTemp(Entry));
		}
		return Handle;
	}

	/** The entries present now, for a broadcast to walk without holding the lock while listeners run. */
	std::vector<FEntryRef> Snapshot() const
	{
		std::lock_guard<FLock> Lock(ListLock);
		return InvocationList;
	}

	/** Drops bindings whose objects are gone. */
	void Compact() const
	{
		std::vector<FEntryRef> Dropped;
		std::lock_guard<FLock> Lock(ListLock);
		CompactLocked(Dropped);
	}

private:
	template <typename PredicateType>
	int32 RemoveWhere(PredicateType Predicate, bool bFirstOnly)
	{
		int32 NumRemoved = 0;
		std::vector<FEntryRef> Removed;
		{
			std::lock_guard<FLock> Lock(ListLock);
			for (size_t Index = 0; Index < InvocationList.size();)
			{
				if (Predicate(*InvocationList[Index]->Instance))
				{
					InvocationList[Index]->bRemoved = true;
					Removed.push_back(MoveTemp(InvocationList[Index]));
					InvocationList.erase(InvocationList.begin() + Index);
					++NumRemoved;
					if (bFirstOnly)
					{
						break;
					}
				}
				else
				{
					++Index;
				}
			}
		}
		// Bindings die outside the lock: destroying a lambda may run code that touches this delegate.
		Removed.clear();
		return NumRemoved;
	}

	/** Dropped entries go to OutDropped so that they are destroyed after the lock is released. */
	void CompactLocked(std::vector<FEntryRef>& OutDropped) const
	{
		for (size_t Index = 0; Index < InvocationList.size();)
		{
			if (InvocationList[Index]->Instance->IsCompactable())
			{
				InvocationList[Index]->bRemoved = true;
				OutDropped.push_back(MoveTemp(InvocationList[Index]));
				InvocationList.erase(InvocationList.begin() + Index);
			}
			else
			{
				++Index;
			}
		}
	}

	void CopyFrom(const TMulticastDelegateBase& Other)
	{
		std::vector<FEntryRef> Copies;
		for (const FEntryRef& Entry : Other.Snapshot())
		{
			Copies.push_back(std::make_shared<FEntry>(static_cast<InstanceType*>(Entry->Instance->Clone())));
		}
		std::lock_guard<FLock> Lock(ListLock);
		for (FEntryRef& Copy : Copies)
		{
			InvocationList.push_back(MoveTemp(Copy));
		}
	}

	mutable std::vector<FEntryRef> InvocationList;
	mutable FLock ListLock;
};
