#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FRunnable;

enum EThreadPriority
{
	TPri_Normal,
	TPri_AboveNormal,
	TPri_BelowNormal,
	TPri_Highest,
	TPri_Lowest,
	TPri_SlightlyBelowNormal,
	TPri_TimeCritical,
	TPri_Num,
};

enum class EThreadCreateFlags : int8
{
	None = 0,
	SMTExclusive = (1 << 0),
};

/** Which cores threads may run on; every core here. */
struct FPlatformAffinity
{
	static constexpr uint64 GetNoAffinityMask() { return ~(uint64)0; }
	static constexpr uint64 GetMainGameMask() { return ~(uint64)0; }
	static constexpr uint64 GetPoolThreadMask() { return ~(uint64)0; }
	static constexpr uint64 GetTaskGraphThreadMask() { return ~(uint64)0; }
	static constexpr EThreadPriority GetGameThreadPriority() { return TPri_Normal; }
};

/**
 * A real operating-system thread running an FRunnable. Create returns once the runnable's Init has run on the new
 * thread. Deleting the thread object stops the runnable and waits for the thread to end.
 */
class CORE_API FRunnableThread
{
public:
	/**
	 * Starts a thread for InRunnable; null if the thread could not be created (or InRunnable is null).
	 * InStackSize 0 takes the default stack size.
	 */
	static FRunnableThread* Create(FRunnable* InRunnable, const TCHAR* ThreadName, uint32 InStackSize = 0, EThreadPriority InThreadPri = TPri_Normal,
		uint64 InThreadAffinityMask = FPlatformAffinity::GetNoAffinityMask(), EThreadCreateFlags InCreateFlags = EThreadCreateFlags::None);

	/** The FRunnableThread the calling thread runs on; null for threads not made by Create (the game thread). */
	static FRunnableThread* GetRunnableThread();

	virtual ~FRunnableThread();

	virtual void SetThreadPriority(EThreadPriority NewPriority) = 0;
	/** Threads cannot be paused from outside on this platform; kept for the engine's interface. */
	virtual void Suspend(bool bShouldPause = true) = 0;
	/** Calls the runnable's Stop and, if bShouldWait, waits until the thread has ended. Always true. */
	virtual bool Kill(bool bShouldWait = true) = 0;
	/** Waits until the thread has ended. */
	virtual void WaitForCompletion() = 0;

	uint32 GetThreadID() const { return ThreadID; }
	const FString& GetThreadName() const { return ThreadName; }
	EThreadPriority GetThreadPriority() const { return ThreadPriority; }

protected:
	FRunnableThread() = default;

	FString ThreadName;
	FRunnable* Runnable = nullptr;
	uint64 ThreadAffinityMask = FPlatformAffinity::GetNoAffinityMask();
	EThreadPriority ThreadPriority = TPri_Normal;
	uint32 ThreadID = 0;
};
