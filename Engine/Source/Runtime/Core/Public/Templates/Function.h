#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <functional>
#include <memory>

template <typename FuncType>
class TFunction;
template <typename FuncType>
class TUniqueFunction;
template <typename FuncType>
class TFunctionRef;

/** Copyable callable of a fixed signature; may be empty. */
template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same<std::decay_t<FunctorType>, TFunction>::value && std::is_invocable_r<Ret, std::decay_t<FunctorType>&, ParamTypes...>::value>>
	TFunction(FunctorType&& Functor)
		: Callable(Forward<FunctorType>(Functor))
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		check(Callable);
		return Callable(Forward<ParamTypes>(Params)...);
	}
	explicit operator bool() const { return static_cast<bool>(Callable); }
	bool IsSet() const { return static_cast<bool>(Callable); }
	void Reset() { Callable = nullptr; }

private:
	std::function<Ret(ParamTypes...)> Callable;
};

/** Move-only callable of a fixed signature; holds functors that cannot be copied. */
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	struct ICallable
	{
		virtual ~ICallable() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
	};

	template <typename FunctorType>
	struct TCallable : ICallable
	{
		FunctorType Functor;
		explicit TCallable(FunctorType&& InFunctor)
			: Functor(MoveTemp(InFunctor))
		{
		}
		explicit TCallable(const FunctorType& InFunctor)
			: Functor(InFunctor)
		{
		}
		Ret Call(ParamTypes... Params) override
		{
			return Functor(Forward<ParamTypes>(Params)...);
		}
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same<std::decay_t<FunctorType>, TUniqueFunction>::value && std::is_invocable_r<Ret, std::decay_t<FunctorType>&, ParamTypes...>::value>>
	TUniqueFunction(FunctorType&& Functor)
		: Callable(new TCallable<std::decay_t<FunctorType>>(Forward<FunctorType>(Functor)))
	{
	}
	TUniqueFunction(TFunction<Ret(ParamTypes...)>&& Other)
	{
		if (Other)
		{
			Callable.reset(new TCallable<TFunction<Ret(ParamTypes...)>>(MoveTemp(Other)));
		}
	}
	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;

	Ret operator()(ParamTypes... Params) const
	{
		check(Callable);
		return Callable->Call(Forward<ParamTypes>(Params)...);
	}
	explicit operator bool() const { return Callable != nullptr; }
	bool IsSet() const { return Callable != nullptr; }
	void Reset() { Callable.reset(); }

private:
	std::unique_ptr<ICallable> Callable;
};

/** Non-owning reference to a callable; valid only while the callable lives. */
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same<std::decay_t<FunctorType>, TFunctionRef>::value>>
	TFunctionRef(FunctorType&& Functor)
		: Object((void*)&Functor)
		, Invoker([](void* Obj, ParamTypes... Params) -> Ret { return (*(std::remove_reference_t<FunctorType>*)Obj)(Forward<ParamTypes>(Params)...); })
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		return Invoker(Object, Forward<ParamTypes>(Params)...);
	}

private:
	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
