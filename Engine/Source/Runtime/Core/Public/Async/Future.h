#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <type_traits>

/**
 * What a promise and its futures share: completion, the waiting, and what to run on completion. The completion
 * callback given to the promise runs first, then a continuation added with Then/Next, both on the thread that
 * sets the value.
 */
class FFutureState
{
public:
	FFutureState() = default;
	explicit FFutureState(TUniqueFunction<void()>&& InCompletionCallback)
		: CompletionCallback(MoveTemp(InCompletionCallback))
	{
	}
	FFutureState(const FFutureState&) = delete;
	FFutureState& operator=(const FFutureState&) = delete;

	bool IsComplete() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bComplete;
	}

	void Wait() const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		CompletedCondition.wait(Lock, [this] { return bComplete; });
	}

	/** Waits up to Milliseconds; true when the result is there. */
	bool WaitForMilliseconds(double Milliseconds) const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		const auto Duration = std::chrono::duration<double, std::milli>(Milliseconds > 0.0 ? Milliseconds : 0.0);
		return CompletedCondition.wait_for(Lock, Duration, [this] { return bComplete; });
	}

	/** Runs Continuation once complete: now if the state is complete already, otherwise on the completing thread. */
	void SetContinuation(TUniqueFunction<void()>&& InContinuation)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (!bComplete)
			{
				Continuation = MoveTemp(InContinuation);
				return;
			}
		}
		InContinuation();
	}

protected:
	void MarkComplete()
	{
		TUniqueFunction<void()> LocalCallback;
		TUniqueFunction<void()> LocalContinuation;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			checkf(!bComplete, TEXT("A promise's value was set twice"));
			bComplete = true;
			LocalCallback = MoveTemp(CompletionCallback);
			LocalContinuation = MoveTemp(Continuation);
		}
		CompletedCondition.notify_all();
		if (LocalCallback)
		{
			LocalCallback();
		}
		if (LocalContinuation)
		{
			LocalContinuation();
		}
	}

private:
	mutable std::mutex Mutex;
	mutable std::condition_variable CompletedCondition;
	bool bComplete = false;
	TUniqueFunction<void()> CompletionCallback;
	TUniqueFunction<void()> Continuation;
};

template <typename ResultType>
class TFutureState : public FFutureState
{
public:
	using FFutureState::FFutureState;

	template <typename... ArgTypes>
	void EmplaceResult(ArgTypes&&... Args)
	{
		checkf(!Result.has_value(), TEXT("A promise's value was set twice"));
		Result.emplace(Forward<ArgTypes>(Args)...);
		MarkComplete();
	}

	/** Waits for the result. */
	ResultType& GetResult()
	{
		Wait();
		return *Result;
	}

private:
	std::optional<ResultType> Result;
};

template <>
class TFutureState<void> : public FFutureState
{
public:
	using FFutureState::FFutureState;

	void EmplaceResult() { MarkComplete(); }
	void GetResult() { Wait(); }
};

template <typename ResultType>
class TFuture;
template <typename ResultType>
class TSharedFuture;
template <typename ResultType>
class TPromise;

namespace FuturePrivate
{
	/** Sets the promise from what Function returns (or after it ran, for void). */
	template <typename ResultType, typename FunctionType>
	void SetPromiseFrom(TPromise<ResultType>& Promise, FunctionType& Function)
	{
		if constexpr (std::is_void<ResultType>::value)
		{
			Function();
			Promise.SetValue();
		}
		else
		{
			Promise.SetValue(Function());
		}
	}
}

/** What futures and shared futures have in common. A default-constructed future is not valid. */
template <typename ResultType>
class TFutureBase
{
public:
	typedef TFutureState<ResultType> StateType;

	bool IsReady() const { return State.IsValid() ? State->IsComplete() : false; }
	bool IsValid() const { return State.IsValid(); }

	/** Blocks until the result is there. */
	void Wait() const
	{
		if (State.IsValid())
		{
			State->Wait();
		}
	}

	/** Blocks until the result is there or Duration (an FTimespan) passes; true when the result is there. */
	template <typename TimespanType>
	bool WaitFor(const TimespanType& Duration) const
	{
		return State.IsValid() && State->WaitForMilliseconds(Duration.GetTotalMilliseconds());
	}

	void Reset() { State.Reset(); }

protected:
	TFutureBase() = default;
	explicit TFutureBase(const TSharedPtr<StateType, ESPMode::ThreadSafe>& InState)
		: State(InState)
	{
	}

	const TSharedPtr<StateType, ESPMode::ThreadSafe>& GetState() const
	{
		checkf(State.IsValid(), TEXT("Future is not valid"));
		return State;
	}

	/** Hands this future's state to a continuation; the future becomes invalid, as Then and Next leave it. */
	template <typename ContinuationResultType, typename FunctionType>
	TFuture<ContinuationResultType> ChainContinuation(FunctionType&& MakeResult)
	{
		TSharedPtr<StateType, ESPMode::ThreadSafe> LocalState = GetState();
		State.Reset();
		TPromise<ContinuationResultType> Promise;
		TFuture<ContinuationResultType> Future = Promise.GetFuture();
		// A weak reference: the state must not own the continuation that refers back to it. The promise keeps the
		// state alive while it completes, which is when the continuation runs.
		TWeakPtr<StateType, ESPMode::ThreadSafe> WeakState = LocalState;
		LocalState->SetContinuation([WeakState, Promise = MoveTemp(Promise), MakeResult = Forward<FunctionType>(MakeResult)]() mutable
		{
			TSharedPtr<StateType, ESPMode::ThreadSafe> PinnedState = WeakState.Pin();
			auto Produce = [&]() { return MakeResult(PinnedState); };
			FuturePrivate::SetPromiseFrom(Promise, Produce);
		});
		return Future;
	}

	TSharedPtr<StateType, ESPMode::ThreadSafe> State;
};

/** The receiving end of a promise; move-only. Get waits for the result. */
template <typename ResultType>
class TFuture : public TFutureBase<ResultType>
{
	typedef TFutureBase<ResultType> BaseType;

public:
	TFuture() = default;
	explicit TFuture(const TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe>& InState)
		: BaseType(InState)
	{
	}
	TFuture(TFuture&&) = default;
	TFuture& operator=(TFuture&&) = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	/** Waits for the result and returns it; the future stays valid. */
	const ResultType& Get() const { return this->GetState()->GetResult(); }
	ResultType& GetMutable() { return this->GetState()->GetResult(); }

	/** Waits for the result and moves it out; the future becomes invalid. */
	ResultType Consume()
	{
		TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe> LocalState = this->GetState();
		this->State.Reset();
		return MoveTemp(LocalState->GetResult());
	}

	TSharedFuture<ResultType> Share() { return TSharedFuture<ResultType>(MoveTemp(*this)); }

	/** Calls Continuation with this future once it is ready; returns a future of what Continuation returns. */
	template <typename FuncType>
	auto Then(FuncType Continuation) -> TFuture<decltype(Continuation(MoveTemp(*this)))>
	{
		typedef decltype(Continuation(MoveTemp(*this))) FContinuationResult;
		return this->template ChainContinuation<FContinuationResult>([Continuation = MoveTemp(Continuation)](const TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe>& ReadyState) mutable
		{
			return Continuation(TFuture<ResultType>(ReadyState));
		});
	}

	/** Calls Continuation with the result once it is ready. */
	template <typename FuncType>
	auto Next(FuncType Continuation) -> TFuture<decltype(Continuation(std::declval<ResultType>()))>
	{
		typedef decltype(Continuation(std::declval<ResultType>())) FContinuationResult;
		return this->template ChainContinuation<FContinuationResult>([Continuation = MoveTemp(Continuation)](const TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe>& ReadyState) mutable
		{
			return Continuation(ReadyState->GetResult());
		});
	}

private:
	friend class TSharedFuture<ResultType>;
};

template <>
class TFuture<void> : public TFutureBase<void>
{
	typedef TFutureBase<void> BaseType;

public:
	TFuture() = default;
	explicit TFuture(const TSharedPtr<TFutureState<void>, ESPMode::ThreadSafe>& InState)
		: BaseType(InState)
	{
	}
	TFuture(TFuture&&) = default;
	TFuture& operator=(TFuture&&) = default;
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	void Get() const { this->GetState()->GetResult(); }
	void Consume()
	{
		Get();
		this->State.Reset();
	}

	TSharedFuture<void> Share();

	template <typename FuncType>
	auto Then(FuncType Continuation) -> TFuture<decltype(Continuation(MoveTemp(*this)))>
	{
		typedef decltype(Continuation(MoveTemp(*this))) FContinuationResult;
		return this->template ChainContinuation<FContinuationResult>([Continuation = MoveTemp(Continuation)](const TSharedPtr<TFutureState<void>, ESPMode::ThreadSafe>& ReadyState) mutable
		{
			return Continuation(TFuture<void>(ReadyState));
		});
	}

	template <typename FuncType>
	auto Next(FuncType Continuation) -> TFuture<decltype(Continuation())>
	{
		typedef decltype(Continuation()) FContinuationResult;
		return this->template ChainContinuation<FContinuationResult>([Continuation = MoveTemp(Continuation)](const TSharedPtr<TFutureState<void>, ESPMode::ThreadSafe>&) mutable
		{
			return Continuation();
		});
	}

private:
	friend class TSharedFuture<void>;
};

/** A future that can be copied; every copy sees the same result. */
template <typename ResultType>
class TSharedFuture : public TFutureBase<ResultType>
{
	typedef TFutureBase<ResultType> BaseType;

public:
	TSharedFuture() = default;
	TSharedFuture(TFuture<ResultType>&& Future)
		: BaseType(Future.State)
	{
		Future.State.Reset();
	}

	decltype(auto) Get() const { return AsConst(this->GetState()->GetResult()); }
};

template <>
class TSharedFuture<void> : public TFutureBase<void>
{
	typedef TFutureBase<void> BaseType;

public:
	TSharedFuture() = default;
	TSharedFuture(TFuture<void>&& Future)
		: BaseType(Future.State)
	{
		Future.State.Reset();
	}

	void Get() const { this->GetState()->GetResult(); }
};

inline TSharedFuture<void> TFuture<void>::Share()
{
	return TSharedFuture<void>(MoveTemp(*this));
}

/**
 * The sending end: set its value once, from any thread, and every future of it sees the value. A promise that is
 * destroyed unset leaves its futures waiting for ever, so set it on every path (the engine treats a broken promise
 * as a programming error).
 */
template <typename ResultType>
class TPromise
{
public:
	TPromise()
		: State(MakeShared<TFutureState<ResultType>, ESPMode::ThreadSafe>())
	{
	}
	/** CompletionCallback runs on the thread that sets the value, right after it was set. */
	explicit TPromise(TUniqueFunction<void()>&& CompletionCallback)
		: State(MakeShared<TFutureState<ResultType>, ESPMode::ThreadSafe>(MoveTemp(CompletionCallback)))
	{
	}
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;
	TPromise(const TPromise&) = delete;
	TPromise& operator=(const TPromise&) = delete;

	/** The future of this promise; may be taken once. */
	TFuture<ResultType> GetFuture()
	{
		checkf(!bFutureRetrieved, TEXT("The future of a promise can be taken only once"));
		bFutureRetrieved = true;
		return TFuture<ResultType>(State);
	}

	// ValueType only keeps these out of TPromise<void>; it is never deduced from the argument.
	template <typename ValueType = ResultType>
	void SetValue(const std::enable_if_t<!std::is_void<ValueType>::value, ValueType>& Result)
	{
		GetState()->EmplaceResult(Result);
	}
	template <typename ValueType = ResultType>
	void SetValue(std::enable_if_t<!std::is_void<ValueType>::value, ValueType>&& Result)
	{
		GetState()->EmplaceResult(MoveTemp(Result));
	}
	template <typename ValueType = ResultType, typename = std::enable_if_t<std::is_void<ValueType>::value>>
	void SetValue()
	{
		GetState()->EmplaceResult();
	}
	template <typename... ArgTypes>
	void EmplaceValue(ArgTypes&&... Args)
	{
		GetState()->EmplaceResult(Forward<ArgTypes>(Args)...);
	}

	bool IsSet() const { return State.IsValid() && State->IsComplete(); }

private:
	const TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe>& GetState()
	{
		checkf(State.IsValid(), TEXT("The promise was moved from"));
		return State;
	}

	TSharedPtr<TFutureState<ResultType>, ESPMode::ThreadSafe> State;
	bool bFutureRetrieved = false;
};

/** A promise whose value is already set. */
template <typename ResultType, typename... ArgTypes>
TPromise<ResultType> MakeFulfilledPromise(ArgTypes&&... Args)
{
	TPromise<ResultType> Promise;
	Promise.EmplaceValue(Forward<ArgTypes>(Args)...);
	return Promise;
}
