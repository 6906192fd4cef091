#include "Async/TaskGraphInterfaces.h"
#include "Async/Async.h"
#include "Async/AsyncWork.h"
#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "HAL/Event.h"
#include "HAL/PlatformMisc.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

FQueuedThreadPool* GThreadPool = nullptr;

DEFINE_LOG_CATEGORY_STATIC(LogTaskGraph, Log, All);

namespace
{
	/**
	 * How long a shut-down waits for the work still going before it leaves it behind: long enough for any task to
	 * wind down, short enough that a stuck one cannot hang the process's exit.
	 */
	constexpr auto ShutdownTimeLimit = std::chrono::seconds(5);

	void NameCurrentThread(const char* Name)
	{
		pthread_setname_np(pthread_self(), Name);
	}

	bool IsForGameThread(ENamedThreads::Type Thread)
	{
		return ENamedThreads::GetThreadIndex(Thread) >= 0;
	}

	/**
	 * Work left behind by a shut-down is an error: whatever it touches may be going away. As the process exits the
	 * log may have no output device left, so the line also goes to standard error then.
	 */
	void ReportLeftBehind(const FString& Message, bool bAtExit)
	{
		UE_LOG(LogTaskGraph, Error, TEXT("%s"), *Message);
		if (bAtExit)
		{
			std::fprintf(stderr, "LogTaskGraph: Error: %s\n", TCHAR_TO_UTF8(*Message));
			std::fflush(stderr);
		}
	}

	/**
	 * The worker pool: 2 to 4 threads, started on first use, taking high-priority tasks before normal ones and each
	 * priority in the order queued.
	 */
	class FWorkerPool
	{
	public:
		void Enqueue(TUniqueFunction<void()>&& Task, bool bHighPriority)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			if (bClosedForExit)
			{
				// The process is exiting and its workers are gone: nobody would run the task. It is destroyed
				// outside the lock, as destroying it may run code that queues again.
				Lock.unlock();
				UE_LOG(LogTaskGraph, Warning, TEXT("A task was queued for the worker pool after it stopped for the process's exit; it will not run."));
				Task.Reset();
				return;
			}
			StartWorkersLocked();
			(bHighPriority ? HighPriorityTasks : NormalPriorityTasks).push_back(MoveTemp(Task));
			WorkAvailable.notify_one();
		}

		/** Starts the workers now. */
		void Start()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (!bClosedForExit)
			{
				StartWorkersLocked();
			}
		}

		/**
		 * Stops the workers once every queued task ran and every running one finished, tasks queued meanwhile
		 * included: whoever queued a task may be waiting for it (a future, a graph event, an FAsyncTask's owner),
		 * and no task here can be abandoned. Work still going after the time limit is reported and left to its
		 * threads; with bForExit the tasks still queued then are dropped and the pool never starts again.
		 */
		void Stop(bool bForExit, bool bAtExit)
		{
			if (bIsPoolWorker)
			{
				// It would wait for itself.
				UE_LOG(LogTaskGraph, Error, TEXT("The worker pool cannot be shut down from one of its own tasks."));
				return;
			}
			std::deque<TUniqueFunction<void()>> Dropped;
			std::vector<std::thread> Threads;
			bool bAllExited;
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				bClosedForExit = bClosedForExit || bForExit;
				if (Workers.empty())
				{
					return;
				}
				bStopping = true;
				WorkAvailable.notify_all();
				const int32 NumQueued = (int32)(HighPriorityTasks.size() + NormalPriorityTasks.size());
				if (NumBusyWorkers > 0 || NumQueued > 0)
				{
					const int32 NumBusy = NumBusyWorkers;
					Lock.unlock();
					UE_LOG(LogTaskGraph, Log, TEXT("Waiting for %d running and %d queued tasks before stopping the worker pool."), NumBusy, NumQueued);
					Lock.lock();
				}
				bAllExited = WorkersExited.wait_for(Lock, ShutdownTimeLimit, [this] { return NumRunningWorkers == 0; });
				Threads.swap(Workers);
				// Workers left behind belong to the old generation: they leave as soon as their task returns.
				++Generation;
				bStopping = false;
				WorkAvailable.notify_all();
				if (bForExit)
				{
					Dropped.swap(HighPriorityTasks);
					for (TUniqueFunction<void()>& Task : NormalPriorityTasks)
					{
						Dropped.push_back(MoveTemp(Task));
					}
					NormalPriorityTasks.clear();
				}
				else if (!HighPriorityTasks.empty() || !NormalPriorityTasks.empty())
				{
					// Left by workers that are still busy: a fresh set of workers takes them.
					StartWorkersLocked();
				}
			}
			for (std::thread& Thread : Threads)
			{
				if (bAllExited)
				{
					Thread.join();
				}
				else
				{
					Thread.detach();
				}
			}
			if (!bAllExited)
			{
				FString Message = FString::Printf(TEXT("A worker thread was still busy with a task %d seconds into the shut-down; it was left to finish on its own."),
					(int32)ShutdownTimeLimit.count());
				if (!Dropped.empty())
				{
					Message += FString::Printf(TEXT(" %d queued tasks will not run."), (int32)Dropped.size());
				}
				ReportLeftBehind(Message, bAtExit);
			}
			else if (!Dropped.empty())
			{
				// Queued by another thread in the moment between the last worker leaving and the pool closing.
				UE_LOG(LogTaskGraph, Warning, TEXT("%d tasks queued while the worker pool stopped for the process's exit will not run."), (int32)Dropped.size());
			}
		}

		int32 GetNumWorkers()
		{
			return DesiredWorkerCount();
		}

	private:
		static int32 DesiredWorkerCount()
		{
			return std::clamp(FPlatformMisc::NumberOfCoresIncludingHyperthreads() - 1, 2, 4);
		}

		void StartWorkersLocked()
		{
			if (!Workers.empty())
			{
				return;
			}
			const int32 Count = DesiredWorkerCount();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				++NumRunningWorkers;
				Workers.emplace_back([this, Index, MyGeneration = Generation] { WorkerMain(Index, MyGeneration); });
			}
		}

		bool HasQueuedTasksLocked() const
		{
			return !HighPriorityTasks.empty() || !NormalPriorityTasks.empty();
		}

		void WorkerMain(int32 Index, uint64 MyGeneration)
		{
			char Name[16];
			std::snprintf(Name, sizeof(Name), "TaskGraphNP %d", Index);
			NameCurrentThread(Name);
			bIsPoolWorker = true;
			for (;;)
			{
				TUniqueFunction<void()> Task;
				{
					std::unique_lock<std::mutex> Lock(Mutex);
					WorkAvailable.wait(Lock, [this, MyGeneration] { return bStopping || Generation != MyGeneration || HasQueuedTasksLocked(); });
					// A stopping pool still runs what is queued; a worker of an earlier generation takes nothing more.
					if (Generation != MyGeneration || !HasQueuedTasksLocked())
					{
						break;
					}
					std::deque<TUniqueFunction<void()>>& Queue = HighPriorityTasks.empty() ? NormalPriorityTasks : HighPriorityTasks;
					Task = MoveTemp(Queue.front());
					Queue.pop_front();
					++NumBusyWorkers;
				}
				Task();
				// Released before the count drops: what the task captured is part of its work.
				Task.Reset();
				std::lock_guard<std::mutex> Lock(Mutex);
				--NumBusyWorkers;
			}
			std::lock_guard<std::mutex> Lock(Mutex);
			--NumRunningWorkers;
			WorkersExited.notify_all();
		}

		static thread_local bool bIsPoolWorker;

		std::mutex Mutex;
		std::condition_variable WorkAvailable;
		std::condition_variable WorkersExited;
		std::deque<TUniqueFunction<void()>> HighPriorityTasks;
		std::deque<TUniqueFunction<void()>> NormalPriorityTasks;
		std::vector<std::thread> Workers;
		int32 NumRunningWorkers = 0;
		/** Workers running a task now. */
		int32 NumBusyWorkers = 0;
		uint64 Generation = 0;
		bool bStopping = false;
		bool bClosedForExit = false;
	};

	thread_local bool FWorkerPool::bIsPoolWorker = false;

	/** Threads made for single Async calls; counted so that a shut-down can wait for them. */
	class FDedicatedThreads
	{
	public:
		void Run(TUniqueFunction<void()>&& Function, uint32 StackSize)
		{
			TUniqueFunction<void()>* Work = new TUniqueFunction<void()>(MoveTemp(Function));
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				++NumRunning;
			}
			pthread_attr_t Attributes;
			pthread_attr_init(&Attributes);
			pthread_attr_setdetachstate(&Attributes, PTHREAD_CREATE_DETACHED);
			if (StackSize > 0)
			{
				pthread_attr_setstacksize(&Attributes, StackSize < (uint32)PTHREAD_STACK_MIN ? (size_t)PTHREAD_STACK_MIN : (size_t)StackSize);
			}
			pthread_t Thread;
			const int Result = pthread_create(&Thread, &Attributes, &FDedicatedThreads::ThreadEntry, new FStart{this, Work});
			pthread_attr_destroy(&Attributes);
			if (Result != 0)
			{
				// No thread to be had: the work still has to happen, so it happens here.
				UE_LOG(LogCore, Warning, TEXT("Could not start a thread for an asynchronous call; running it on the calling thread"));
				(*Work)();
				delete Work;
				Finished();
			}
		}

		/** Waits, up to the time limit, for every thread to finish; reports one that did not. */
		void Wait(bool bAtExit)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			if (!AllFinished.wait_for(Lock, ShutdownTimeLimit, [this] { return NumRunning == 0; }))
			{
				const int32 Remaining = NumRunning;
				Lock.unlock();
				ReportLeftBehind(FString::Printf(TEXT("%d thread(s) started by Async were still running %d seconds into the shut-down; they were left to finish on their own."),
					Remaining, (int32)ShutdownTimeLimit.count()), bAtExit);
			}
		}

	private:
		struct FStart
		{
			FDedicatedThreads* Owner;
			TUniqueFunction<void()>* Work;
		};

		static void* ThreadEntry(void* Argument)
		{
			FStart* Start = static_cast<FStart*>(Argument);
			NameCurrentThread("AsyncThread");
			(*Start->Work)();
			delete Start->Work;
			Start->Owner->Finished();
			delete Start;
			return nullptr;
		}

		void Finished()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			--NumRunning;
			AllFinished.notify_all();
		}

		std::mutex Mutex;
		std::condition_variable AllFinished;
		int32 NumRunning = 0;
	};

	class FTaskGraphImplementation final : public FTaskGraphInterface
	{
	public:
		void QueueTask(TUniqueFunction<void()> Task, ENamedThreads::Type ThreadToExecuteOn, ENamedThreads::Type CurrentThreadIfKnown) override
		{
			if (!Task)
			{
				return;
			}
			if (IsForGameThread(ThreadToExecuteOn))
			{
				std::lock_guard<std::mutex> Lock(GameMutex);
				GameQueue.push_back(MoveTemp(Task));
				GameCondition.notify_all();
			}
			else
			{
				Pool.Enqueue(MoveTemp(Task), ENamedThreads::GetTaskPriority(ThreadToExecuteOn) != 0);
			}
		}

		void ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) override
		{
			if (!CheckGameThreadCaller(CurrentThread, TEXT("ProcessThreadUntilIdle")))
			{
				return;
			}
			++ProcessingDepth;
			while (RunOneGameThreadTask())
			{
			}
			--ProcessingDepth;
		}

		void ProcessThreadUntilRequestReturn(ENamedThreads::Type CurrentThread) override
		{
			if (!CheckGameThreadCaller(CurrentThread, TEXT("ProcessThreadUntilRequestReturn")))
			{
				return;
			}
			++ProcessingDepth;
			for (;;)
			{
				TUniqueFunction<void()> Task;
				{
					std::unique_lock<std::mutex> Lock(GameMutex);
					GameCondition.wait(Lock, [this] { return bReturnRequested || !GameQueue.empty(); });
					if (bReturnRequested)
					{
						bReturnRequested = false;
						break;
					}
					Task = MoveTemp(GameQueue.front());
					GameQueue.pop_front();
				}
				Task();
			}
			--ProcessingDepth;
		}

		void RequestReturn(ENamedThreads::Type CurrentThread) override
		{
			std::lock_guard<std::mutex> Lock(GameMutex);
			bReturnRequested = true;
			GameCondition.notify_all();
		}

		ENamedThreads::Type GetCurrentThreadIfKnown(bool bLocalQueue) override
		{
			if (IsInGameThread())
			{
				return bLocalQueue ? ENamedThreads::GameThread_Local : ENamedThreads::GameThread;
			}
			return ENamedThreads::AnyThread;
		}

		bool IsCurrentThreadKnown() override
		{
			return IsInGameThread();
		}

		bool IsThreadProcessingTasks(ENamedThreads::Type ThreadToCheck) override
		{
			return IsForGameThread(ThreadToCheck) && ProcessingDepth > 0;
		}

		int32 GetNumWorkerThreads() override
		{
			return Pool.GetNumWorkers();
		}

		int32 GetNumQueuedGameThreadTasks() override
		{
			std::lock_guard<std::mutex> Lock(GameMutex);
			return (int32)GameQueue.size();
		}

		void WaitUntilTasksComplete(const FGraphEventArray& Tasks, ENamedThreads::Type CurrentThreadIfKnown) override
		{
			for (const FGraphEventRef& Task : Tasks)
			{
				if (Task.IsValid())
				{
					WaitForEvent(*Task);
				}
			}
		}

		void TriggerEventWhenTasksComplete(FEvent* InEvent, const FGraphEventArray& Tasks, ENamedThreads::Type CurrentThreadIfKnown) override
		{
			if (InEvent == nullptr)
			{
				return;
			}
			// One count per task plus one for this call, so the event cannot fire before every task was counted.
			std::shared_ptr<std::atomic<int32>> Remaining = std::make_shared<std::atomic<int32>>(1);
			for (const FGraphEventRef& Task : Tasks)
			{
				if (Task.IsValid())
				{
					++*Remaining;
					Task->OnComplete([Remaining, InEvent]() {
						if (--*Remaining == 0)
						{
							InEvent->Trigger();
						}
					});
				}
			}
			if (--*Remaining == 0)
			{
				InEvent->Trigger();
			}
		}

		/** Waits for Event; on the game thread, runs game-thread tasks meanwhile so a game-thread task can complete it. */
		void WaitForEvent(FGraphEvent& Event)
		{
			if (!IsInGameThread())
			{
				Event.WaitFor(0xffffffffu);
				return;
			}
			++ProcessingDepth;
			while (!Event.IsComplete())
			{
				if (RunOneGameThreadTask())
				{
					continue;
				}
				std::unique_lock<std::mutex> Lock(GameMutex);
				GameCondition.wait(Lock, [this, &Event] { return !GameQueue.empty() || Event.IsComplete(); });
			}
			--ProcessingDepth;
		}

		/** Wakes a game thread that waits for an event, so it sees the event complete. */
		void WakeGameThread()
		{
			std::lock_guard<std::mutex> Lock(GameMutex);
			GameCondition.notify_all();
		}

		void StartWorkers()
		{
			Pool.Start();
		}

		/** Lets the pool's tasks and the Async threads finish, reporting what did not within the time limit. */
		void Shutdown(bool bForExit)
		{
			Pool.Stop(bForExit, bForExit);
			DedicatedThreads.Wait(bForExit);
		}

		void RunOnDedicatedThread(TUniqueFunction<void()>&& Function, uint32 StackSize)
		{
			DedicatedThreads.Run(MoveTemp(Function), StackSize);
		}

	private:
		bool CheckGameThreadCaller(ENamedThreads::Type CurrentThread, const TCHAR* What)
		{
			if (!IsForGameThread(CurrentThread))
			{
				UE_LOG(LogCore, Error, TEXT("%s: only the game thread has a queue of its own to process"), What);
				return false;
			}
			if (!IsInGameThread())
			{
				UE_LOG(LogCore, Error, TEXT("%s(GameThread) was called on a thread other than the game thread"), What);
				return false;
			}
			return true;
		}

		/** Runs the oldest game-thread task; false when there was none. */
		bool RunOneGameThreadTask()
		{
			TUniqueFunction<void()> Task;
			{
				std::lock_guard<std::mutex> Lock(GameMutex);
				if (GameQueue.empty())
				{
					return false;
				}
				Task = MoveTemp(GameQueue.front());
				GameQueue.pop_front();
			}
			Task();
			return true;
		}

		std::mutex GameMutex;
		std::condition_variable GameCondition;
		std::deque<TUniqueFunction<void()>> GameQueue;
		bool bReturnRequested = false;
		std::atomic<int32> ProcessingDepth{0};
		FWorkerPool Pool;
		FDedicatedThreads DedicatedThreads;
	};

	FTaskGraphImplementation& GetImplementation()
	{
		// Never destroyed: threads left behind at exit, and statics destroyed after this file's, may still use it.
		static FTaskGraphImplementation* Implementation = new FTaskGraphImplementation();
		return *Implementation;
	}

	/** Stops the worker pool as the process exits, so that no worker runs while the process's statics go away. */
	struct FTaskGraphExitGuard
	{
		FTaskGraphExitGuard()
		{
			// Made first, so they are still there when this guard's destructor runs.
			GetImplementation();
			FOutputDeviceRedirector::Get();
		}
		~FTaskGraphExitGuard()
		{
			GetImplementation().Shutdown(true);
		}
	} GTaskGraphExitGuard;
}

// FGraphEvent

FGraphEventRef FGraphEvent::CreateGraphEvent()
{
	return FGraphEventRef(std::make_shared<FGraphEvent>());
}

bool FGraphEvent::IsComplete() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return bComplete;
}

void FGraphEvent::DispatchSubsequents(ENamedThreads::Type CurrentThreadIfKnown)
{
	std::vector<TUniqueFunction<void()>> ToRun;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bComplete)
		{
			return;
		}
		bComplete = true;
		ToRun.swap(Subsequents);
	}
	Completed.notify_all();
	GetImplementation().WakeGameThread();
	for (TUniqueFunction<void()>& Subsequent : ToRun)
	{
		Subsequent();
	}
}

void FGraphEvent::Wait(ENamedThreads::Type CurrentThreadIfKnown)
{
	GetImplementation().WaitForEvent(*this);
}

void FGraphEvent::OnComplete(TUniqueFunction<void()> Callback)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (!bComplete)
		{
			Subsequents.push_back(MoveTemp(Callback));
			return;
		}
	}
	Callback();
}

bool FGraphEvent::WaitFor(uint32 TimeoutMs) const
{
	std::unique_lock<std::mutex> Lock(Mutex);
	if (TimeoutMs == 0xffffffffu)
	{
		Completed.wait(Lock, [this] { return bComplete; });
		return true;
	}
	return Completed.wait_for(Lock, std::chrono::milliseconds(TimeoutMs), [this] { return bComplete; });
}

// FTaskGraphInterface

FTaskGraphInterface& FTaskGraphInterface::Get()
{
	return GetImplementation();
}

void FTaskGraphInterface::Startup(int32 NumThreads)
{
	GetImplementation().StartWorkers();
}

void FTaskGraphInterface::Shutdown()
{
	GetImplementation().Shutdown(false);
}

bool FTaskGraphInterface::IsRunning()
{
	return true;
}

// Dispatching

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(TUniqueFunction<void()> InFunction, TStatId InStatId, const FGraphEventArray* InPrerequisites,
	ENamedThreads::Type InDesiredThread)
{
	FGraphEventRef Completion = FGraphEvent::CreateGraphEvent();
	TUniqueFunction<void()> Task = [Function = MoveTemp(InFunction), Completion]() mutable
	{
		if (Function)
		{
			Function();
		}
		// What the function captured goes before the event completes, as a waiter may rely on it being released.
		Function.Reset();
		Completion->DispatchSubsequents();
	};

	TArray<FGraphEventRef> Pending;
	if (InPrerequisites)
	{
		for (const FGraphEventRef& Prerequisite : *InPrerequisites)
		{
			if (Prerequisite.IsValid() && !Prerequisite->IsComplete())
			{
				Pending.Add(Prerequisite);
			}
		}
	}
	if (Pending.Num() == 0)
	{
		GetImplementation().QueueTask(MoveTemp(Task), InDesiredThread, ENamedThreads::AnyThread);
		return Completion;
	}

	// The last prerequisite to complete queues the task; the extra count keeps it from happening during this loop.
	struct FWaitingTask
	{
		std::atomic<int32> Remaining;
		TUniqueFunction<void()> Task;
		ENamedThreads::Type Thread;
	};
	std::shared_ptr<FWaitingTask> Waiting = std::make_shared<FWaitingTask>();
	Waiting->Remaining = Pending.Num() + 1;
	Waiting->Task = MoveTemp(Task);
	Waiting->Thread = InDesiredThread;
	const auto Release = [](const std::shared_ptr<FWaitingTask>& Entry)
	{
		if (--Entry->Remaining == 0)
		{
			GetImplementation().QueueTask(MoveTemp(Entry->Task), Entry->Thread, ENamedThreads::AnyThread);
		}
	};
	for (const FGraphEventRef& Prerequisite : Pending)
	{
		Prerequisite->OnComplete([Waiting, Release]() { Release(Waiting); });
	}
	Release(Waiting);
	return Completion;
}

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(TUniqueFunction<void()> InFunction, TStatId InStatId, const FGraphEventRef& InPrerequisite,
	ENamedThreads::Type InDesiredThread)
{
	FGraphEventArray Prerequisites;
	Prerequisites.Add(InPrerequisite);
	return CreateAndDispatchWhenReady(MoveTemp(InFunction), InStatId, &Prerequisites, InDesiredThread);
}

void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
	GetImplementation().QueueTask(MoveTemp(Function), Thread, ENamedThreads::AnyThread);
}

void AsyncPrivate::RunOnDedicatedThread(TUniqueFunction<void()> Function, uint32 StackSize, EThreadPriority Priority)
{
	GetImplementation().RunOnDedicatedThread(MoveTemp(Function), StackSize);
}
