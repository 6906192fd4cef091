#include "TimerManager.h"

int32 FTimerManager::FindTimer(uint64 Handle) const
{
	if (Handle == 0)
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Timers.Num(); ++Index)
	{
		if (Timers[Index].Handle == Handle)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool bInLoop, float InFirstDelay)
{
	const int32 Existing = FindTimer(InOutHandle.Handle);
	if (Existing != INDEX_NONE)
	{
		Timers.RemoveAt(Existing);
	}
	if (InRate <= 0.f)
	{
		InOutHandle.Invalidate();
		return;
	}
	FTimerData Timer;
	Timer.Handle = ++LastAssignedHandle;
	Timer.Delegate = InDelegate;
	Timer.Rate = InRate;
	Timer.bLoop = bInLoop;
	Timer.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? InFirstDelay : InRate);
	Timers.Add(MoveTemp(Timer));
	InOutHandle.Handle = LastAssignedHandle;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	const int32 Index = FindTimer(InHandle.Handle);
	if (Index != INDEX_NONE)
	{
		Timers.RemoveAt(Index);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(void const* Object)
{
	if (!Object)
	{
		return;
	}
	Timers.RemoveAll([Object](const FTimerData& Timer) { return Timer.Delegate.GetObjectForTimerManager() == Object; });
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle.Handle) != INDEX_NONE;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const int32 Index = FindTimer(InHandle.Handle);
	return Index == INDEX_NONE ? -1.f : (float)(Timers[Index].ExpireTime - InternalTime);
}

void FTimerManager::Tick(float DeltaTime)
{
	InternalTime += DeltaTime;
	// A callback may set or clear timers (its own included): each step looks the earliest due timer up afresh.
	for (;;)
	{
		int32 Due = INDEX_NONE;
		for (int32 Index = 0; Index < Timers.Num(); ++Index)
		{
			if (Timers[Index].ExpireTime <= InternalTime + 1e-6 && (Due == INDEX_NONE || Timers[Index].ExpireTime < Timers[Due].ExpireTime))
			{
				Due = Index;
			}
		}
		if (Due == INDEX_NONE)
		{
			return;
		}
		FTimerData& Timer = Timers[Due];
		FTimerDelegate Delegate = Timer.Delegate;
		if (!Delegate.IsBound())
		{
			// Its object is gone: the timer lapses with it.
			Timers.RemoveAt(Due);
			continue;
		}
		if (Timer.bLoop)
		{
			// A long frame fires a looping timer once, as the engine does, and schedules it from now on.
			Timer.ExpireTime += Timer.Rate;
			if (Timer.ExpireTime <= InternalTime + 1e-6)
			{
				Timer.ExpireTime = InternalTime + Timer.Rate;
			}
		}
		else
		{
			Timers.RemoveAt(Due);
		}
		Delegate.Execute();
	}
}
