/*
 * Exercises the engine's threading pieces from a test process: auto- and manual-reset events,
 * FRunnableThread life cycles, critical sections and read-write locks, counters and atomics,
 * TQueue ordering, the task graph's game-thread queue and worker pool, futures and promises,
 * FAsyncTask, and task-graph shut-down. The test thread is the game thread, and game-thread tasks
 * run only when a test drains that queue with ProcessThreadUntilIdle. PumpGameThreadUntil wraps
 * that drain with a wait on an event and a deadline for tests whose game-thread work is posted
 * from workers. Results from other threads come back through std::atomic values, events and
 * futures.
 */
#include "CoreMinimal.h"
#include "Async/Async.h"
#include "Async/AsyncWork.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "Containers/Queue.h"
#include "HAL/CriticalSection.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "HAL/ThreadSafeBool.h"
#include "HAL/ThreadSafeCounter.h"
#include "HAL/ThreadSafeCounter64.h"
#include "LogCapture.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"
#include "Misc/Timespan.h"
#include "Templates/Atomic.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	/**
	 * Drains the game thread's queue until Done() holds, sleeping on Wake between rounds; false after the time limit.
	 * Tasks that finish work trigger Wake, so the loop reacts at once instead of polling.
	 */
	template <typename ConditionType>
	bool PumpGameThreadUntil(ConditionType Done, FEvent* Wake, std::chrono::milliseconds Limit = std::chrono::milliseconds(10000))
	{
		// Measured on the steady clock, so changes to the wall clock do not move the deadline.
		const FClock::time_point Deadline = FClock::now() + Limit;
		for (;;)
		{
			// The drain comes before the Done check, so work queued before the deadline is still
			// run and counted; false is returned only after a drain and a failed check past the
			// deadline.
			FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			if (Done())
			{
				return true;
			}
			if (FClock::now() > Deadline)
			{
				return false;
			}
			// The wait is capped at 10 ms, so a trigger that came before the wait began costs at
			// most that before the next drain.
			Wake->Wait(10);
		}
	}

	int64 MillisecondsSince(FClock::time_point Start)
	{
		// Whole milliseconds, truncated toward zero.
		return std::chrono::duration_cast<std::chrono::milliseconds>(FClock::now() - Start).count();
	}
}

// Events

TEST(Thread, EventAutoResetLetsOneWaitThroughPerTrigger)
{
	// Auto-reset: each trigger lets through one wait and then the event clears itself.
	FEventRef Event(EEventMode::AutoReset);
	EXPECT_FALSE(Event->IsManualReset());

	// A trigger with nobody waiting is kept for the next wait, and consumed by it.
	Event->Trigger();
	// Wait(0) returns at once; it succeeds here only because the earlier trigger was kept.
	EXPECT_TRUE(Event->Wait(0));
	const FClock::time_point Start = FClock::now();
	// The trigger was consumed, so this wait times out; 25 rather than 30 allows for timer
	// granularity.
	EXPECT_FALSE(Event->Wait(30));
	EXPECT_GE(MillisecondsSince(Start), 25);

	// Two waiters, one trigger: exactly one of them gets through.
	std::atomic<int32> Woken{0};
	// Finished shows both waiters returned, whether woken or timed out after 400 ms.
	std::atomic<int32> Finished{0};
	std::vector<std::thread> Waiters;
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Waiters.emplace_back([&]()
		{
			if (Event->Wait(400))
			{
				++Woken;
			}
			++Finished;
		});
	}
	// The trigger may come before either waiter has begun to wait; either way one wait consumes it
	// and the other times out.
	Event->Trigger();
	for (std::thread& Waiter : Waiters)
	{
		Waiter.join();
	}
	EXPECT_EQ(Woken.load(), 1);
	EXPECT_EQ(Finished.load(), 2);
}

TEST(Thread, EventManualResetStaysSignalledUntilReset)
{
	// Pooled event with manual reset, handed back to the pool at the end of the test.
	FEvent* Event = FPlatformProcess::GetSynchEventFromPool(true);
	ASSERT_NE(Event, nullptr);
	EXPECT_TRUE(Event->IsManualReset());
	// The FTimespan overload; a fresh event starts unsignalled, so the wait times out.
	EXPECT_FALSE(Event->Wait(FTimespan::FromMilliseconds(20)));

	std::atomic<int32> Woken{0};
	std::vector<std::thread> Waiters;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Waiters.emplace_back([&]()
		{
			// A manual-reset event stays signalled, so every waiter passes whether it began
			// waiting before or after the trigger.
			if (Event->Wait(5000))
			{
				++Woken;
			}
		});
	}
	Event->Trigger();
	for (std::thread& Waiter : Waiters)
	{
		Waiter.join();
	}
	EXPECT_EQ(Woken.load(), 3);
	// Waiting does not clear a manual-reset event; only Reset does, after which waits time out
	// again.
	EXPECT_TRUE(Event->Wait(0));
	EXPECT_TRUE(Event->Wait(0));

	Event->Reset();
	EXPECT_FALSE(Event->Wait(10));
	FPlatformProcess::ReturnSynchEventToPool(Event);
}

// Threads

namespace
{
	/** Counts until asked to stop; records what ran on which thread. */
	class FCountingRunnable : public FRunnable
	{
	public:
		// Passing false makes Init fail, which RunnableWhoseInitFailsNeverRuns uses.
		explicit FCountingRunnable(bool bInInitSucceeds = true)
			: bInitSucceeds(bInInitSucceeds)
		{
		}

		bool Init() override
		{
			// Recorded so the test can check that Init ran on the new thread and before Create
			// returned.
			InitThreadId = FPlatformTLS::GetCurrentThreadId();
			return bInitSucceeds;
		}
		uint32 Run() override
		{
			bRunCalled = true;
			// GetRunnableThread reports the FRunnableThread of the calling thread; kept so the
			// test can compare it with what Create returned.
			RunThread = FRunnableThread::GetRunnableThread();
			// Lets the test wait until Run has begun before it kills the thread.
			Started->Trigger();
			// Polls the stop flag about every millisecond; Iterations counts the passes so the
			// test can see the loop stopped.
			while (!bStopRequested)
			{
				++Iterations;
				FPlatformProcess::Sleep(0.001f);
			}
			return 7;
		}
		void Stop() override
		{
			// Called from the killing thread, hence the atomic flag read by Run.
			bStopRequested = true;
		}
		void Exit() override
		{
			bExitCalled = true;
		}

		FEventRef Started;
		// Set before the thread starts and only read afterwards, so it is a plain bool; the other
		// fields cross threads and are atomic.
		bool bInitSucceeds;
		std::atomic<uint32> InitThreadId{0};
		std::atomic<FRunnableThread*> RunThread{nullptr};
		std::atomic<bool> bRunCalled{false};
		std::atomic<bool> bExitCalled{false};
		std::atomic<bool> bStopRequested{false};
		std::atomic<int32> Iterations{0};
	};
}

TEST(Thread, RunnableThreadRunsUntilKilledAndJoins)
{
	FCountingRunnable Runnable;
	FRunnableThread* Thread = FRunnableThread::Create(&Runnable, TEXT("CountingThread"));
	ASSERT_NE(Thread, nullptr);

	// Create returns only after Init ran, on the new thread.
	EXPECT_NE(Runnable.InitThreadId.load(), 0u);
	// The thread's id equals the id recorded in Init, which differs from the test thread's.
	EXPECT_EQ(Thread->GetThreadID(), Runnable.InitThreadId.load());
	EXPECT_NE(Thread->GetThreadID(), FPlatformTLS::GetCurrentThreadId());
	EXPECT_EQ(Thread->GetThreadName(), TEXT("CountingThread"));
	// The test thread was not made by FRunnableThread, so it has none.
	EXPECT_EQ(FRunnableThread::GetRunnableThread(), nullptr);

	ASSERT_TRUE(Runnable.Started->Wait(10000));
	EXPECT_EQ(Runnable.RunThread.load(), Thread);

	// Kill with waiting calls Stop and joins, so after it Run has returned and Exit has run.
	EXPECT_TRUE(Thread->Kill(true));
	// Joined: Run returned and Exit ran before Kill came back.
	EXPECT_TRUE(Runnable.bStopRequested);
	EXPECT_TRUE(Runnable.bExitCalled);
	// Snapshot after the join; an unchanged count after WaitForCompletion shows the loop has
	// ended.
	const int32 IterationsAtStop = Runnable.Iterations;
	Thread->WaitForCompletion();
	EXPECT_EQ(Runnable.Iterations.load(), IterationsAtStop);
	delete Thread;
}

TEST(Thread, RunnableWhoseInitFailsNeverRuns)
{
	FCountingRunnable Runnable(false);
	FRunnableThread* Thread = FRunnableThread::Create(&Runnable, TEXT("FailingInit"));
	ASSERT_NE(Thread, nullptr);
	// When Init fails the thread ends without Run or Exit, yet Create still returns a thread
	// object that must be deleted.
	Thread->WaitForCompletion();
	EXPECT_FALSE(Runnable.bRunCalled);
	EXPECT_FALSE(Runnable.bExitCalled);
	delete Thread;

	// Without a runnable no thread is made.
	EXPECT_EQ(FRunnableThread::Create(nullptr, TEXT("NoRunnable")), nullptr);
}

// Locks and atomics

TEST(Thread, LocksExcludeOtherThreads)
{
	// A critical section may be taken again by the thread holding it, so the nested lock does not
	// deadlock.
	FCriticalSection Section;
	{
		// Re-entrant: the holder may take it again.
		FScopeLock Outer(&Section);
		FScopeLock Inner(&Section);
	}

	FRWLock RWLock;
	int64 Guarded = 0;
	int64 GuardedByRW = 0;
	// Four threads of 20000 increments each, so each counter must end at 80000 if no increment is
	// lost.
	constexpr int32 NumThreads = 4;
	constexpr int32 NumIncrements = 20000;
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < NumThreads; ++Index)
	{
		Threads.emplace_back([&]()
		{
			for (int32 Step = 0; Step < NumIncrements; ++Step)
			{
				{
					FScopeLock Lock(&Section);
					++Guarded;
				}
				{
					FWriteScopeLock Lock(RWLock);
					++GuardedByRW;
				}
				{
					// The read lock is shared among readers, but still excludes the writer above.
					FReadScopeLock Lock(RWLock);
					(void)GuardedByRW;
				}
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Guarded, (int64)NumThreads * NumIncrements);
	EXPECT_EQ(GuardedByRW, (int64)NumThreads * NumIncrements);

	// Unlock early releases for good.
	FScopeLock Early(&Section);
	// Released before the lock goes out of scope; the other thread's TryLock succeeding shows the
	// section is free while Early still exists.
	Early.Unlock();
	std::thread Other([&]() { EXPECT_TRUE(Section.TryLock()); Section.Unlock(); });
	Other.join();
}

TEST(Thread, CountersReturnTheEnginesValues)
{
	FThreadSafeCounter Counter(5);
	// Increment and Decrement return the new value; Add, Subtract, Set and Reset return the old
	// one: 5 plus 10 returns 5 and leaves 15, minus 3 returns 15 and leaves 12, Set returns 12,
	// Reset returns 100 and leaves 0.
	EXPECT_EQ(Counter.Increment(), 6);
	EXPECT_EQ(Counter.Decrement(), 5);
	EXPECT_EQ(Counter.Add(10), 5);
	EXPECT_EQ(Counter.Subtract(3), 15);
	EXPECT_EQ(Counter.Set(100), 12);
	EXPECT_EQ(Counter.Reset(), 100);
	EXPECT_EQ(Counter.GetValue(), 0);

	FThreadSafeCounter64 Counter64;
	// 1 << 40 does not fit in 32 bits, so this checks the counter is 64 bits wide; Add returns the
	// old 0.
	EXPECT_EQ(Counter64.Add(1ll << 40), 0);
	EXPECT_EQ(Counter64.Increment(), (1ll << 40) + 1);

	FThreadSafeBool Flag;
	EXPECT_FALSE(Flag);
	// AtomicSet returns the previous value.
	EXPECT_FALSE(Flag.AtomicSet(true));
	EXPECT_TRUE(Flag.AtomicSet(false));
	Flag = true;
	EXPECT_TRUE(Flag == true);

	TAtomic<int32> Atomic(3);
	// Pre-increment returns the new value 4, post-increment the old 4 leaving 5; += returns the
	// new 10; Exchange returns the old 10 and leaves 1.
	EXPECT_EQ(++Atomic, 4);
	EXPECT_EQ(Atomic++, 4);
	EXPECT_EQ(Atomic.Load(), 5);
	EXPECT_EQ(Atomic += 5, 10);
	EXPECT_EQ(Atomic.Exchange(1), 10);
	int32 Expected = 2;
	// The stored value is 1, not the expected 2, so the exchange fails and writes 1 into Expected;
	// the second call then matches and stores 9.
	EXPECT_FALSE(Atomic.CompareExchange(Expected, 9));
	EXPECT_EQ(Expected, 1);
	EXPECT_TRUE(Atomic.CompareExchange(Expected, 9));
	EXPECT_EQ((int32)Atomic, 9);
	Atomic.Store(0, EMemoryOrder::Relaxed);
	EXPECT_EQ(Atomic.Load(EMemoryOrder::Relaxed), 0);

	// Increments from many threads are never lost.
	FThreadSafeCounter Shared;
	// Four threads of 10000 increments give 40000 if none is lost.
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Threads.emplace_back([&Shared]()
		{
			for (int32 Step = 0; Step < 10000; ++Step)
			{
				Shared.Increment();
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Shared.GetValue(), 40000);
}

TEST(Thread, QueueKeepsEachProducersOrder)
{
	// Single-consumer queue of owning pointers: Peek returns a pointer to the head item or null
	// when empty, Pop drops the head, Dequeue moves it out, and Empty drops everything.
	TQueue<TUniquePtr<int32>> Single;
	EXPECT_TRUE(Single.IsEmpty());
	EXPECT_EQ(Single.Peek(), nullptr);
	Single.Enqueue(MakeUnique<int32>(1));
	Single.Enqueue(MakeUnique<int32>(2));
	ASSERT_NE(Single.Peek(), nullptr);
	EXPECT_EQ(**Single.Peek(), 1);
	EXPECT_TRUE(Single.Pop());
	TUniquePtr<int32> Item;
	EXPECT_TRUE(Single.Dequeue(Item));
	EXPECT_EQ(*Item, 2);
	EXPECT_FALSE(Single.Dequeue(Item));
	Single.Enqueue(MakeUnique<int32>(3));
	Single.Empty();
	EXPECT_TRUE(Single.IsEmpty());

	// Mpsc lets several threads enqueue while one thread dequeues.
	TQueue<int32, EQueueMode::Mpsc> Shared;
	constexpr int32 NumProducers = 4;
	constexpr int32 NumItems = 20000;
	std::vector<std::thread> Producers;
	for (int32 Producer = 0; Producer < NumProducers; ++Producer)
	{
		Producers.emplace_back([&Shared, Producer]()
		{
			for (int32 Index = 0; Index < NumItems; ++Index)
			{
				// Encodes producer and sequence in one value: item 5 of producer 2 is 2 × 20000 +
				// 5 = 40005, so division gives back the producer and remainder the index.
				Shared.Enqueue(Producer * NumItems + Index);
			}
		});
	}
	// Next index expected from each producer; items of different producers may interleave, but
	// each producer's own must come in order.
	int32 NextOf[NumProducers] = {};
	int32 Received = 0;
	const FClock::time_point Deadline = FClock::now() + std::chrono::seconds(20);
	// The deadline ends the loop if items never arrive; the count is checked after the producers
	// are joined.
	while (Received < NumProducers * NumItems && FClock::now() < Deadline)
	{
		int32 Value;
		if (!Shared.Dequeue(Value))
		{
			std::this_thread::yield();
			continue;
		}
		const int32 Producer = Value / NumItems;
		ASSERT_EQ(Value % NumItems, NextOf[Producer]) << "items of one producer arrived out of order";
		++NextOf[Producer];
		++Received;
	}
	for (std::thread& Producer : Producers)
	{
		Producer.join();
	}
	EXPECT_EQ(Received, NumProducers * NumItems);
	EXPECT_TRUE(Shared.IsEmpty());
}

// Task graph

TEST(TaskGraph, GameThreadTasksRunInOrderOnlyWhenDrained)
{
	// Earlier work is drained first so the counts below start from an empty game-thread queue.
	ASSERT_TRUE(IsInGameThread());
	FTaskGraphInterface& TaskGraph = FTaskGraphInterface::Get();
	TaskGraph.ProcessThreadUntilIdle(ENamedThreads::GameThread);

	TArray<int32> Order;
	for (int32 Index = 0; Index < 50; ++Index)
	{
		// Posting to the game thread only queues the task; nothing runs until the test drains.
		AsyncTask(ENamedThreads::GameThread, [&Order, &TaskGraph, Index]()
		{
			// Reports true only while a drain is running on the game thread.
			EXPECT_TRUE(TaskGraph.IsThreadProcessingTasks(ENamedThreads::GameThread));
			Order.Add(Index);
			if (Index == 0)
			{
				// Queued while draining: runs in the same drain, after what was queued before it.
				AsyncTask(ENamedThreads::GameThread, [&Order]() { Order.Add(1000); });
			}
		});
	}
	EXPECT_TRUE(Order.IsEmpty());
	EXPECT_EQ(TaskGraph.GetNumQueuedGameThreadTasks(), 50);
	EXPECT_FALSE(TaskGraph.IsThreadProcessingTasks(ENamedThreads::GameThread));

	TaskGraph.ProcessThreadUntilIdle(ENamedThreads::GameThread);
	// 50 posted tasks plus the one task 0 queued during the drain, which ran last.
	ASSERT_EQ(Order.Num(), 51);
	for (int32 Index = 0; Index < 50; ++Index)
	{
		EXPECT_EQ(Order[Index], Index);
	}
	EXPECT_EQ(Order.Last(), 1000);
	EXPECT_EQ(TaskGraph.GetNumQueuedGameThreadTasks(), 0);
	// The test thread is known to the task graph as the game thread.
	EXPECT_EQ(TaskGraph.GetCurrentThreadIfKnown(), ENamedThreads::GameThread);
}

TEST(TaskGraph, TasksPostedFromWorkersRunOnceEachOnTheGameThread)
{
	constexpr int32 NumPosters = 8;
	// 8 posters of 250 tasks each, 2000 game-thread tasks in all; a task's Id is Poster × 250 +
	// Index, so poster 3's task 10 is 760.
	constexpr int32 TasksPerPoster = 250;
	FEventRef Wake;
	std::atomic<int32> WrongThread{0};
	std::atomic<int32> PostersOffGameThread{0};
	// RunCount and TotalRun are plain because only game-thread tasks touch them, and those run on
	// the test thread during its drains.
	TArray<int32> RunCount;
	RunCount.SetNumZeroed(NumPosters * TasksPerPoster);
	int32 TotalRun = 0;

	// This test process is expected to have between two and four workers.
	EXPECT_GE(FTaskGraphInterface::Get().GetNumWorkerThreads(), 2);
	EXPECT_LE(FTaskGraphInterface::Get().GetNumWorkerThreads(), 4);

	// The posters are waited for as well: the last may still be triggering Wake when the last game-thread task ran,
	// and Wake lives on this stack.
	FGraphEventArray Posters;
	for (int32 Poster = 0; Poster < NumPosters; ++Poster)
	{
		Posters.Add(FFunctionGraphTask::CreateAndDispatchWhenReady([&, Poster]()
		{
			// A poster counts only when it runs off the game thread on a worker the task graph
			// reports as AnyThread.
			if (!IsInGameThread() && FTaskGraphInterface::Get().GetCurrentThreadIfKnown() == ENamedThreads::AnyThread)
			{
				++PostersOffGameThread;
			}
			for (int32 Index = 0; Index < TasksPerPoster; ++Index)
			{
				const int32 Id = Poster * TasksPerPoster + Index;
				AsyncTask(ENamedThreads::GameThread, [&, Id]()
				{
					if (!IsInGameThread())
					{
						++WrongThread;
					}
					++RunCount[Id];
					++TotalRun;
				});
			}
			// Waking the pump after each poster's batch lets it drain at once instead of waiting
			// out its 10 ms.
			Wake->Trigger();
		}, TStatId(), nullptr, ENamedThreads::AnyBackgroundThreadNormalTask));
	}

	// Runs until all 2000 tasks have run; RunCount then shows each ran exactly once.
	ASSERT_TRUE(PumpGameThreadUntil([&]() { return TotalRun == NumPosters * TasksPerPoster; }, Wake.Get()));
	FTaskGraphInterface::Get().WaitUntilTasksComplete(Posters, ENamedThreads::GameThread);
	EXPECT_EQ(PostersOffGameThread.load(), NumPosters);
	EXPECT_EQ(WrongThread.load(), 0);
	for (int32 Count : RunCount)
	{
		ASSERT_EQ(Count, 1);
	}
}

TEST(TaskGraph, DrainingFromAnotherThreadIsRefused)
{
	FLogCapture Log;
	bool bRan = false;
	AsyncTask(ENamedThreads::GameThread, [&bRan]() { bRan = true; });
	// A drain from any thread other than the game thread is refused with an error log and leaves
	// the task queued.
	std::thread Other([]() { FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread); });
	Other.join();
	EXPECT_FALSE(bRan);
	EXPECT_TRUE(Log.Contains(TEXT("other than the game thread"), NAME_None, ELogVerbosity::Error));
	// The game thread's own drain then runs the task left in the queue.
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_TRUE(bRan);
}

TEST(TaskGraph, PrerequisitesHoldBackDependentTasks)
{
	// Manual reset, so the wait in First stays released once triggered.
	FEventRef Release(EEventMode::ManualReset);
	std::atomic<int32> Step{0};
	std::atomic<int32> SecondSawStep{-1};

	FGraphEventRef First = FFunctionGraphTask::CreateAndDispatchWhenReady([&]()
	{
		// First blocks a worker until released, keeping Second's prerequisite incomplete.
		Release->Wait(10000);
		Step = 1;
	}, TStatId(), nullptr, ENamedThreads::AnyThread);
	FGraphEventArray Prerequisites;
	Prerequisites.Add(First);
	int32 RanOnGameThread = 0;
	FGraphEventRef Second = FFunctionGraphTask::CreateAndDispatchWhenReady([&]()
	{
		SecondSawStep = Step.load();
		RanOnGameThread += IsInGameThread() ? 1 : 0;
	}, TStatId(), &Prerequisites, ENamedThreads::GameThread);

	// Second cannot run in this drain because First has not completed.
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_FALSE(First->IsComplete());
	EXPECT_FALSE(Second->IsComplete());
	EXPECT_EQ(SecondSawStep.load(), -1);

	Release->Trigger();
	// Waiting on the game thread keeps its queue moving, so a game-thread task can be waited for.
	FTaskGraphInterface::Get().WaitUntilTaskCompletes(Second, ENamedThreads::GameThread);
	EXPECT_TRUE(First->IsComplete());
	EXPECT_TRUE(Second->IsComplete());
	// Second saw Step 1, so it ran only after First finished.
	EXPECT_EQ(SecondSawStep.load(), 1);
	EXPECT_EQ(RanOnGameThread, 1);

	// A completed prerequisite does not hold anything back.
	FGraphEventRef Third = FFunctionGraphTask::CreateAndDispatchWhenReady([]() {}, TStatId(), First, ENamedThreads::AnyThread);
	Third->Wait();
	EXPECT_TRUE(Third->IsComplete());
}

TEST(TaskGraph, AsyncFuturesDeliverResultsFromEveryExecution)
{
	// One future per execution kind: the task-graph lambda returns 42 only off the game thread,
	// the thread one returns a string, the thread-pool one has a completion callback, and the
	// main-thread one returns 1 only on the game thread.
	TFuture<int32> OnPool = Async(EAsyncExecution::TaskGraph, []() { return IsInGameThread() ? -1 : 6 * 7; });
	TFuture<FString> OnThread = Async(EAsyncExecution::Thread, []() { return FString(TEXT("thread")); });
	FEventRef CompletionRan;
	TFuture<void> OnThreadPool = Async(EAsyncExecution::ThreadPool, []() {}, [&CompletionRan]() { CompletionRan->Trigger(); });
	TFuture<int32> OnGameThread = Async(EAsyncExecution::TaskGraphMainThread, []() { return IsInGameThread() ? 1 : -1; });

	EXPECT_EQ(OnPool.Get(), 42);
	EXPECT_EQ(OnThread.Get(), TEXT("thread"));
	OnThreadPool.Wait();
	EXPECT_TRUE(OnThreadPool.IsReady());
	// The completion callback runs right after the result is set, so a waiter may wake before it has run.
	EXPECT_TRUE(CompletionRan->Wait(10000));

	// Game-thread work waits for the game thread to drain its queue.
	EXPECT_FALSE(OnGameThread.WaitFor(FTimespan::FromMilliseconds(20)));
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	ASSERT_TRUE(OnGameThread.IsReady());
	EXPECT_EQ(OnGameThread.Get(), 1);

	// AsyncThread takes a stack size of 256 KiB and a priority; Consume takes the value out and
	// leaves the future invalid.
	TFuture<int32> Threaded = AsyncThread([]() { return 5; }, 256 * 1024, TPri_BelowNormal);
	EXPECT_EQ(Threaded.Consume(), 5);
	EXPECT_FALSE(Threaded.IsValid());
}

TEST(TaskGraph, PromisesChainContinuationsAcrossThreads)
{
	TPromise<int32> Promise;
	TFuture<int32> Future = Promise.GetFuture();
	EXPECT_TRUE(Future.IsValid());
	EXPECT_FALSE(Future.IsReady());

	// Next hands the value to the continuation and leaves the original future invalid; Then hands
	// the whole ready future. Worked: 21 becomes "42", whose length is 2.
	TFuture<FString> Chained = Future.Next([](int32 Value) { return FString::FromInt(Value * 2); });
	EXPECT_FALSE(Future.IsValid());
	TFuture<int32> Length = Chained.Then([](TFuture<FString> Ready) { return Ready.Get().Len(); });

	// Setting the value on another thread fulfils the promise, which the continuation chain then
	// follows to produce Length.
	std::thread Setter([&Promise]() { Promise.SetValue(21); });
	Setter.join();
	EXPECT_EQ(Length.Get(), 2);

	// A shared future can be copied, and every copy reads the same value.
	TSharedFuture<int32> Shared = MakeFulfilledPromise<int32>(9).GetFuture().Share();
	TSharedFuture<int32> Copy = Shared;
	EXPECT_EQ(Shared.Get(), 9);
	EXPECT_EQ(Copy.Get(), 9);

	TPromise<void> Done;
	TFuture<void> DoneFuture = Done.GetFuture();
	bool bNextRan = false;
	// A continuation on a void future takes no argument.
	TFuture<void> AfterDone = DoneFuture.Next([&bNextRan]() { bNextRan = true; });
	Done.SetValue();
	AfterDone.Get();
	EXPECT_TRUE(bNextRan);
}

namespace
{
	// Sums 1 through UpTo into Sum: 100 gives 5050 and 10 gives 55.
	struct FSumTask : public FNonAbandonableTask
	{
		explicit FSumTask(int32 InUpTo)
			: UpTo(InUpTo)
		{
		}
		void DoWork()
		{
			for (int32 Value = 1; Value <= UpTo; ++Value)
			{
				Sum += Value;
			}
		}
		// FAsyncTask requires a stat id from the task it runs.
		TStatId GetStatId() const { RETURN_QUICK_DECLARE_CYCLE_STAT(FSumTask, STATGROUP_ThreadPoolAsyncTasks); }

		int32 UpTo;
		int64 Sum = 0;
	};
}

TEST(TaskGraph, AsyncWorkRunsInTheBackgroundAndCompletes)
{
	FAsyncTask<FSumTask> Task(100);
	EXPECT_TRUE(Task.IsIdle());
	Task.StartBackgroundTask();
	// Blocks until the background run has finished.
	Task.EnsureCompletion();
	EXPECT_TRUE(Task.IsDone());
	EXPECT_EQ(Task.GetTask().Sum, 5050);

	FAsyncTask<FSumTask> NeverStarted(10);
	// A task that was never started still does its work when its completion is ensured, as the sum
	// of 55 shows.
	NeverStarted.EnsureCompletion();
	EXPECT_EQ(NeverStarted.GetTask().Sum, 55);
}

namespace
{
	/** Triggers an event when the task graph says its shut-down waits for work, so that work can then finish. */
	class FReleaseWhenShutdownWaits : public FOutputDevice
	{
	public:
		explicit FReleaseWhenShutdownWaits(FEvent* InRelease)
			: Release(InRelease)
		{
			// Registered for the device's lifetime only: added here and removed in the destructor.
			GLog->AddOutputDevice(this);
		}
		~FReleaseWhenShutdownWaits() override
		{
			GLog->RemoveOutputDevice(this);
		}
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			// Triggers on a LogTaskGraph line containing this phrase, so held work is released
			// only once shut-down has begun waiting.
			if (Category == FName(TEXT("LogTaskGraph")) && FString(V).Contains(TEXT("before stopping the worker pool")))
			{
				Release->Trigger();
			}
		}

	private:
		// Not owned; the test's FEventRef outlives this device.
		FEvent* Release;
	};
}

TEST(TaskGraph, ShutdownRunsQueuedTasksAndWaitsForRunningOnesThenThePoolStartsAgain)
{
	FLogCapture Log;
	FEventRef Release(EEventMode::ManualReset);
	// Declared after Release, so it is destroyed and unregistered from the log before the event
	// goes away.
	FReleaseWhenShutdownWaits ReleaseWhenWaiting(Release.Get());
	// One blocking task per worker, so every worker is busy and the tasks queued after them cannot
	// start.
	const int32 NumWorkers = FTaskGraphInterface::Get().GetNumWorkerThreads();
	std::atomic<int32> Ran{0};

	// Every worker held until the shut-down has begun, so the tasks behind them are still queued when it does; a
	// running task queues one more as the pool stops.
	for (int32 Index = 0; Index < NumWorkers; ++Index)
	{
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&]()
		{
			// Each held task waits for shut-down to begin, then counts itself and queues one more
			// task while the pool is stopping.
			ASSERT_TRUE(Release->Wait(30000));
			++Ran;
			AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&Ran]() { ++Ran; });
		});
	}
	constexpr int32 NumQueued = 20;
	for (int32 Index = 0; Index < NumQueued; ++Index)
	{
		// Twenty more tasks, alternating high and normal priority, wait behind the held workers.
		AsyncTask(Index % 2 ? ENamedThreads::AnyBackgroundHiPriTask : ENamedThreads::AnyBackgroundThreadNormalTask, [&Ran]() { ++Ran; });
	}
	TFuture<int32> Future = Async(EAsyncExecution::ThreadPool, []() { return 7; });
	FGraphEventRef Event = FFunctionGraphTask::CreateAndDispatchWhenReady([]() {}, TStatId(), nullptr, ENamedThreads::AnyThread);

	FTaskGraphInterface::Shutdown();
	// Shut-down releases the held tasks through the log line, runs everything queued and the tasks
	// queued during it: with four workers, 4 + 4 + 20 = 28.
	EXPECT_EQ(Ran.load(), 2 * NumWorkers + NumQueued);
	EXPECT_TRUE(Future.IsReady());
	EXPECT_TRUE(Event->IsComplete());
	EXPECT_TRUE(Log.Contains(TEXT("waiting for"), TEXT("LogTaskGraph"), ELogVerbosity::Log));
	// Shut-down logs that it is waiting, at Log verbosity, and logs no error.
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogTaskGraph")), 0) << TCHAR_TO_UTF8(*Log.Dump());

	// After Shutdown the pool is started again by the next use.
	EXPECT_EQ(Async(EAsyncExecution::TaskGraph, []() { return 6 * 7; }).Get(), 42) << "the pool starts again on use";
}
