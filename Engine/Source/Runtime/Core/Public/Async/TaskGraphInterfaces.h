#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Stats/Stats.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class FEvent;

/**
 * Where a task runs. The stand-in has one named thread, the game thread, whose queue is drained only when the
 * thread asks for it (FTaskGraphInterface::ProcessThreadUntilIdle). Tasks for the other named threads (rendering,
 * RHI, audio) go to the game thread's queue as well, since nothing else renders here. Every "any thread" kind runs
 * on the worker pool; the priority bits only order the pool's queue (high task priority first).
 */
namespace ENamedThreads
{
	enum Type : int32
	{
		UnusedAnchor = -1,
		RHIThread,
		AudioThread,
		GameThread,
		ActualRenderingThread = GameThread + 1,

		AnyThread = 0xff,

		MainQueue = 0x000,
		LocalQueue = 0x100,
		NumQueues = 2,
		ThreadIndexMask = 0xff,
		QueueIndexMask = 0x100,
		QueueIndexShift = 8,

		NormalTaskPriority = 0x000,
		HighTaskPriority = 0x200,
		NumTaskPriorities = 2,
		TaskPriorityMask = 0x200,
		TaskPriorityShift = 9,

		NormalThreadPriority = 0x000,
		HighThreadPriority = 0x400,
		BackgroundThreadPriority = 0x800,
		NumThreadPriorities = 3,
		ThreadPriorityMask = 0xC00,
		ThreadPriorityShift = 10,

		GameThread_Local = GameThread | LocalQueue,
		ActualRenderingThread_Local = ActualRenderingThread | LocalQueue,

		AnyHiPriThreadNormalTask = AnyThread | HighThreadPriority,
		AnyHiPriThreadHiPriTask = AnyThread | HighThreadPriority | HighTaskPriority,
		AnyNormalThreadNormalTask = AnyThread | NormalThreadPriority,
		AnyNormalThreadHiPriTask = AnyThread | NormalThreadPriority | HighTaskPriority,
		AnyBackgroundThreadNormalTask = AnyThread | BackgroundThreadPriority,
		AnyBackgroundHiPriTask = AnyThread | BackgroundThreadPriority | HighTaskPriority,
	};

	FORCEINLINE int32 GetThreadIndex(Type ThreadAndIndex)
	{
		return ((int32)ThreadAndIndex & ThreadIndexMask) == AnyThread ? -1 : ((int32)ThreadAndIndex & ThreadIndexMask);
	}
	FORCEINLINE int32 GetTaskPriority(Type ThreadAndIndex)
	{
		return ((int32)ThreadAndIndex & TaskPriorityMask) >> TaskPriorityShift;
	}
	FORCEINLINE Type SetTaskPriority(Type ThreadAndIndex, Type TaskPriority)
	{
		return Type(((int32)ThreadAndIndex & ~TaskPriorityMask) | (int32)TaskPriority);
	}
	FORCEINLINE Type GetRenderThread() { return ActualRenderingThread; }
	FORCEINLINE Type GetRenderThread_Local() { return ActualRenderingThread_Local; }
}

namespace ESubsequentsMode
{
	enum Type
	{
		TrackSubsequents,
		FireAndForget
	};
}

class FGraphEvent;

/** A counted reference to a graph event (the engine's TRefCountPtr<FGraphEvent>). */
class FGraphEventRef
{
public:
	FGraphEventRef() = default;
	FGraphEventRef(std::nullptr_t) {}
	explicit FGraphEventRef(std::shared_ptr<FGraphEvent> InEvent)
		: Event(MoveTemp(InEvent))
	{
	}

	FGraphEvent* GetReference() const { return Event.get(); }
	FGraphEvent* operator->() const
	{
		check(Event);
		return Event.get();
	}
	FGraphEvent& operator*() const
	{
		check(Event);
		return *Event;
	}
	operator FGraphEvent*() const { return Event.get(); }
	bool IsValid() const { return Event != nullptr; }
	void SafeRelease() { Event.reset(); }
	uint32 GetRefCount() const { return (uint32)Event.use_count(); }

	bool operator==(const FGraphEventRef& Other) const { return Event == Other.Event; }
	bool operator!=(const FGraphEventRef& Other) const { return Event != Other.Event; }
	bool operator==(std::nullptr_t) const { return Event == nullptr; }
	bool operator!=(std::nullptr_t) const { return Event != nullptr; }

private:
	std::shared_ptr<FGraphEvent> Event;
};

typedef TArray<FGraphEventRef> FGraphEventArray;

/**
 * Completes when a task has run. Tasks may wait for other tasks' events before they start (prerequisites), and
 * threads may wait for an event; the game thread keeps draining its own queue while it waits, so it can wait for a
 * task that itself runs on the game thread.
 */
class CORE_API FGraphEvent
{
public:
	/** An event that completes when DispatchSubsequents is called on it. */
	static FGraphEventRef CreateGraphEvent();

	bool IsComplete() const;
	/** Completes the event (once) and starts the tasks that waited for it. */
	void DispatchSubsequents(ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread);
	/** Waits until the event is complete. */
	void Wait(ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread);

	/**
	 * Runs Callback as soon as the event completes, on the thread that completes it (now, on this thread, if the
	 * event is complete already). The task graph uses it to start tasks whose prerequisites are met.
	 */
	void OnComplete(TUniqueFunction<void()> Callback);

	/** Waits until the event is complete or TimeoutMs pass; true when complete. */
	bool WaitFor(uint32 TimeoutMs) const;

	FGraphEvent() = default;
	FGraphEvent(const FGraphEvent&) = delete;
	FGraphEvent& operator=(const FGraphEvent&) = delete;

private:
	mutable std::mutex Mutex;
	mutable std::condition_variable Completed;
	bool bComplete = false;
	std::vector<TUniqueFunction<void()>> Subsequents;
};

/**
 * The task graph: a game-thread queue that the game thread drains, and a small pool of worker threads for
 * everything else. The pool starts on first use and stops at Shutdown and when the process exits, after running
 * what is queued and letting what runs finish. Work still going some seconds into a shut-down is left behind and
 * reported as an error in the log (LogTaskGraph).
 */
class CORE_API FTaskGraphInterface
{
public:
	static FTaskGraphInterface& Get();
	/** Starts the worker pool now rather than on first use; NumThreads is ignored (the pool has 2 to 4 workers). */
	static void Startup(int32 NumThreads);
	/**
	 * Stops the worker pool once its queued tasks ran and its running ones finished, and waits for the threads
	 * started by Async; a later pool task starts the pool again.
	 */
	static void Shutdown();
	static bool IsRunning();

	virtual ~FTaskGraphInterface() = default;

	/** Queues a task on a named thread or the pool. */
	STANDIN_TEST_HOOK virtual void QueueTask(TUniqueFunction<void()> Task, ENamedThreads::Type ThreadToExecuteOn, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;

	/**
	 * Runs the game thread's queued tasks until the queue is empty, including tasks queued meanwhile (by those tasks
	 * or by other threads); a task that keeps queueing itself therefore keeps this from returning. Must be called on
	 * the game thread with ENamedThreads::GameThread.
	 */
	virtual void ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) = 0;
	/** Runs the game thread's tasks, waiting for new ones, until a task calls RequestReturn. */
	virtual void ProcessThreadUntilRequestReturn(ENamedThreads::Type CurrentThread) = 0;
	virtual void RequestReturn(ENamedThreads::Type CurrentThread) = 0;

	/** GameThread on the game thread, AnyThread elsewhere. */
	virtual ENamedThreads::Type GetCurrentThreadIfKnown(bool bLocalQueue = false) = 0;
	virtual bool IsCurrentThreadKnown() = 0;
	/** True while the named thread is running tasks of its queue. */
	virtual bool IsThreadProcessingTasks(ENamedThreads::Type ThreadToCheck) = 0;
	virtual int32 GetNumWorkerThreads() = 0;
	/** Game-thread tasks waiting to run. */
	STANDIN_TEST_HOOK virtual int32 GetNumQueuedGameThreadTasks() = 0;

	virtual void WaitUntilTasksComplete(const FGraphEventArray& Tasks, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	void WaitUntilTaskCompletes(const FGraphEventRef& Task, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread)
	{
		FGraphEventArray Tasks;
		Tasks.Add(Task);
		WaitUntilTasksComplete(Tasks, CurrentThreadIfKnown);
	}
	/** Triggers InEvent once every task has completed. */
	virtual void TriggerEventWhenTasksComplete(FEvent* InEvent, const FGraphEventArray& Tasks, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	void TriggerEventWhenTaskCompletes(FEvent* InEvent, const FGraphEventRef& Task, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread)
	{
		FGraphEventArray Tasks;
		Tasks.Add(Task);
		TriggerEventWhenTasksComplete(InEvent, Tasks, CurrentThreadIfKnown);
	}
};

/** Dispatching a function as a task, after optional prerequisites. */
class CORE_API FFunctionGraphTask
{
public:
	/**
	 * Runs InFunction on InDesiredThread once every prerequisite has completed; the returned event completes after
	 * the function has run.
	 */
	static FGraphEventRef CreateAndDispatchWhenReady(TUniqueFunction<void()> InFunction, TStatId InStatId = TStatId(), const FGraphEventArray* InPrerequisites = nullptr,
		ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
	static FGraphEventRef CreateAndDispatchWhenReady(TUniqueFunction<void()> InFunction, TStatId InStatId, const FGraphEventRef& InPrerequisite,
		ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
};

/**
 * The engine's task template: TTask has DoTask(ENamedThreads::Type CurrentThread, const FGraphEventRef&
 * MyCompletionGraphEvent), GetDesiredThread() and optionally GetStatId / GetSubsequentsMode.
 * TGraphTask<TTask>::CreateTask(Prerequisites).ConstructAndDispatchWhenReady(Args...) builds and dispatches it.
 */
template <typename TTask>
class TGraphTask
{
public:
	class FConstructor
	{
	public:
		template <typename... ArgTypes>
		FGraphEventRef ConstructAndDispatchWhenReady(ArgTypes&&... Args)
		{
			std::shared_ptr<TTask> Task = std::make_shared<TTask>(Forward<ArgTypes>(Args)...);
			const ENamedThreads::Type DesiredThread = Task->GetDesiredThread();
			FGraphEventRef Completion = FGraphEvent::CreateGraphEvent();
			FGraphEventRef CompletionForTask = Completion;
			FFunctionGraphTask::CreateAndDispatchWhenReady(
				[Task, CompletionForTask, DesiredThread]() mutable
				{
					Task->DoTask(DesiredThread, CompletionForTask);
					Task.reset();
					CompletionForTask->DispatchSubsequents();
				},
				TStatId(), Prerequisites.Num() ? &Prerequisites : nullptr, DesiredThread);
			return Completion;
		}

	private:
		friend class TGraphTask;
		explicit FConstructor(const FGraphEventArray* InPrerequisites)
		{
			if (InPrerequisites)
			{
				Prerequisites = *InPrerequisites;
			}
		}
		FGraphEventArray Prerequisites;
	};

	static FConstructor CreateTask(const FGraphEventArray* Prerequisites = nullptr, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread)
	{
		return FConstructor(Prerequisites);
	}
};

/** A task of its own that does nothing but complete; used to join several events into one. */
class FNullGraphTask
{
public:
	FNullGraphTask(const TStatId&, ENamedThreads::Type InDesiredThread)
		: DesiredThread(InDesiredThread)
	{
	}
	ENamedThreads::Type GetDesiredThread() const { return DesiredThread; }
	static ESubsequentsMode::Type GetSubsequentsMode() { return ESubsequentsMode::TrackSubsequents; }
	void DoTask(ENamedThreads::Type, const FGraphEventRef&) {}

private:
	ENamedThreads::Type DesiredThread;
};
