#pragma once

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "HAL/RunnableThread.h"
#include "Templates/Function.h"
#include <type_traits>

/** Where Async runs its function. */
enum class EAsyncExecution
{
	/** The worker pool. */
	TaskGraph,
	/** The game thread's queue: runs when the game thread drains it. */
	TaskGraphMainThread,
	/** A thread of its own, made for this function. */
	Thread,
	ThreadIfForkSafe,
	/** The worker pool (the engine's queued thread pool). */
	ThreadPool,
	LargeThreadPool
};

/**
 * Queues Function on the game thread (ENamedThreads::GameThread and the other named threads) or on the worker pool
 * (every AnyThread kind). Game-thread tasks run in the order they were queued, when the game thread drains its queue.
 */
CORE_API void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function);

namespace AsyncPrivate
{
	/** Runs Function on a new thread; a shut-down of the task graph waits for such threads, up to a time limit. */
	CORE_API void RunOnDedicatedThread(TUniqueFunction<void()> Function, uint32 StackSize, EThreadPriority Priority);

	template <typename CallableType>
	using TResultOf = decltype(std::declval<std::decay_t<CallableType>&>()());

	template <typename CallableType>
	TUniqueFunction<void()> MakeWork(TPromise<TResultOf<CallableType>>&& Promise, CallableType&& Callable)
	{
		return [Promise = MoveTemp(Promise), Function = std::decay_t<CallableType>(Forward<CallableType>(Callable))]() mutable
		{
			FuturePrivate::SetPromiseFrom(Promise, Function);
		};
	}
}

/**
 * Runs Callable asynchronously and returns a future of its result. CompletionCallback, if given, runs right after
 * the result was set, on the same thread.
 */
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr) -> TFuture<AsyncPrivate::TResultOf<CallableType>>
{
	typedef AsyncPrivate::TResultOf<CallableType> ResultType;
	TPromise<ResultType> Promise(MoveTemp(CompletionCallback));
	TFuture<ResultType> Future = Promise.GetFuture();
	TUniqueFunction<void()> Work = AsyncPrivate::MakeWork(MoveTemp(Promise), Forward<CallableType>(Callable));
	switch (Execution)
	{
		case EAsyncExecution::TaskGraphMainThread:
			AsyncTask(ENamedThreads::GameThread, MoveTemp(Work));
			break;
		case EAsyncExecution::Thread:
		case EAsyncExecution::ThreadIfForkSafe:
			AsyncPrivate::RunOnDedicatedThread(MoveTemp(Work), 0, TPri_Normal);
			break;
		default:
			AsyncTask(ENamedThreads::AnyThread, MoveTemp(Work));
			break;
	}
	return Future;
}

/** Runs Callable on a thread of its own with the given stack size and priority. */
template <typename CallableType>
auto AsyncThread(CallableType&& Callable, uint32 StackSize = 0, EThreadPriority ThreadPri = TPri_Normal, TUniqueFunction<void()> CompletionCallback = nullptr)
	-> TFuture<AsyncPrivate::TResultOf<CallableType>>
{
	typedef AsyncPrivate::TResultOf<CallableType> ResultType;
	TPromise<ResultType> Promise(MoveTemp(CompletionCallback));
	TFuture<ResultType> Future = Promise.GetFuture();
	AsyncPrivate::RunOnDedicatedThread(AsyncPrivate::MakeWork(MoveTemp(Promise), Forward<CallableType>(Callable)), StackSize, ThreadPri);
	return Future;
}
