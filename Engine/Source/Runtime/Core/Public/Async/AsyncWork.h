#pragma once

#include "CoreTypes.h"
#include "Async/Async.h"
#include "Stats/Stats.h"
#include "Templates/UnrealTemplate.h"
#include <condition_variable>
#include <mutex>

/** The engine's queued thread pool; background tasks here always run on the worker pool, whatever pool is named. */
class FQueuedThreadPool;
extern CORE_API FQueuedThreadPool* GThreadPool;

/** Base of tasks that must run to the end once started: they cannot be abandoned. */
class FNonAbandonableTask
{
public:
	bool CanAbandon() { return false; }
	void Abandon() {}
};

/**
 * A task object (with DoWork() and GetStatId()) run once in the background or on the calling thread; the owner
 * waits for it with EnsureCompletion and may delete it only once it is idle or done.
 */
template <typename TTask>
class FAsyncTask
{
public:
	template <typename... ArgTypes>
	explicit FAsyncTask(ArgTypes&&... Args)
		: Task(Forward<ArgTypes>(Args)...)
	{
	}
	~FAsyncTask()
	{
		// Deleting a task that is still queued or running would leave the pool calling into freed memory.
		EnsureCompletion(false);
	}
	FAsyncTask(const FAsyncTask&) = delete;
	FAsyncTask& operator=(const FAsyncTask&) = delete;

	TTask& GetTask() { return Task; }
	const TTask& GetTask() const { return Task; }

	void StartSynchronousTask()
	{
		Start(false);
	}
	void StartBackgroundTask(FQueuedThreadPool* InQueuedPool = GThreadPool)
	{
		Start(true);
	}

	/** Waits for the task; a task that was never started runs here if bDoWorkOnThisThreadIfNotStarted. */
	void EnsureCompletion(bool bDoWorkOnThisThreadIfNotStarted = true)
	{
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			if (State == EState::Idle)
			{
				if (!bDoWorkOnThisThreadIfNotStarted)
				{
					return;
				}
			}
			else
			{
				Finished.wait(Lock, [this] { return State == EState::Done; });
				return;
			}
		}
		StartSynchronousTask();
	}

	/** Takes back a task that has not started yet; true when it will not run. */
	bool Cancel()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (State == EState::Queued)
		{
			bCancelled = true;
			return true;
		}
		return false;
	}

	/** Waits up to TimeLimitSeconds (0: for ever); true when the task is done. */
	bool WaitCompletionWithTimeout(float TimeLimitSeconds)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		if (TimeLimitSeconds <= 0.0f)
		{
			Finished.wait(Lock, [this] { return State == EState::Done || State == EState::Idle; });
			return State == EState::Done;
		}
		return Finished.wait_for(Lock, std::chrono::duration<float>(TimeLimitSeconds), [this] { return State == EState::Done; });
	}

	bool IsDone()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return State == EState::Done;
	}
	/** Not started, or finished: the task may be started again or deleted. */
	bool IsIdle()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return State == EState::Idle || State == EState::Done;
	}
	bool IsWorkDone() { return IsDone(); }

private:
	enum class EState
	{
		Idle,
		Queued,
		Done
	};

	void Start(bool bBackground)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			checkf(State != EState::Queued, TEXT("An async task was started while it was still running"));
			State = EState::Queued;
			bCancelled = false;
		}
		if (bBackground)
		{
			AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [this]() { DoWork(); });
		}
		else
		{
			DoWork();
		}
	}

	void DoWork()
	{
		bool bRun;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bRun = !bCancelled;
		}
		if (bRun)
		{
			Task.DoWork();
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		State = EState::Done;
		Finished.notify_all();
	}

	TTask Task;
	std::mutex Mutex;
	std::condition_variable Finished;
	EState State = EState::Idle;
	bool bCancelled = false;
};

/** A task object that runs once and then deletes itself; create it with new and start it. */
template <typename TTask>
class FAutoDeleteAsyncTask
{
public:
	template <typename... ArgTypes>
	explicit FAutoDeleteAsyncTask(ArgTypes&&... Args)
		: Task(Forward<ArgTypes>(Args)...)
	{
	}

	void StartSynchronousTask()
	{
		DoWorkAndDelete();
	}
	void StartBackgroundTask(FQueuedThreadPool* InQueuedPool = GThreadPool)
	{
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [this]() { DoWorkAndDelete(); });
	}

private:
	void DoWorkAndDelete()
	{
		Task.DoWork();
		delete this;
	}

	TTask Task;
};
