#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UWorld;

/** Names one timer of a timer manager; invalid until a timer is set on it. */
struct ENGINE_API FTimerHandle
{
	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};

DECLARE_DELEGATE(FTimerDelegate);

/**
 * A world's timers: each calls its delegate when its time comes, once or looping, on the world's tick (game time, so
 * a paused or slow frame delays them as in the engine). A timer bound to an object lapses with the object.
 */
class ENGINE_API FTimerManager
{
public:
	FTimerManager() = default;
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	/**
	 * Sets (or replaces) the timer of InOutHandle: it fires after InFirstDelay seconds (InRate when negative), then
	 * every InRate seconds while bInLoop. A rate of 0 or less clears the timer instead.
	 */
	void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool bInLoop, float InFirstDelay = -1.f);

	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, typename TMemFunPtrType<false, UserClass, void()>::Type InTimerMethod, float InRate, bool bInLoop = false, float InFirstDelay = -1.f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, bInLoop, InFirstDelay);
	}

	/** Removes the timer and invalidates the handle. */
	void ClearTimer(FTimerHandle& InHandle);
	/** Removes every timer bound to the object. */
	void ClearAllTimersForObject(void const* Object);
	bool TimerExists(FTimerHandle InHandle) const;
	bool IsTimerActive(FTimerHandle InHandle) const { return TimerExists(InHandle); }
	/** Seconds until the timer fires; -1 when there is no such timer. */
	float GetTimerRemaining(FTimerHandle InHandle) const;

	/** Advances every timer by DeltaTime and calls those whose time came, in the order of their time. */
	void Tick(float DeltaTime);

private:
	struct FTimerData
	{
		uint64 Handle = 0;
		FTimerDelegate Delegate;
		double ExpireTime = 0.0;
		float Rate = 0.f;
		bool bLoop = false;
	};
	int32 FindTimer(uint64 Handle) const;

	TArray<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 LastAssignedHandle = 0;
};
