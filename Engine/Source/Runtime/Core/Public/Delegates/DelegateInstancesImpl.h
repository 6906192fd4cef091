#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/DelegateInstanceInterface.h"
#include "Templates/SharedPointer.h"
#include <tuple>
#include <type_traits>

// UObject bindings hold a weak object pointer; its definition lives with the object system, and only the code that
// binds a UObject (which includes the object system's headers) instantiates these templates.
struct FWeakObjectPtr;
template <class T, class TWeakObjectPtrBase>
struct TWeakObjectPtr;

/**
 * Bindings: how a delegate reaches its target. Each one pins its target for the length of a call (a weak target
 * may go away on another thread meanwhile), tells whether the target still lives, and calls it.
 */
namespace DelegateBindings
{
	/** A free function or a static member function. */
	template <typename FuncPtrType>
	struct TStatic
	{
		FuncPtrType Function;

		bool Pin() const { return true; }
		static bool IsPinned(bool) { return true; }
		bool IsAlive() const { return true; }
		const void* GetObject() const { return nullptr; }
		UObject* GetUObject() const { return nullptr; }
		template <typename... ArgTypes>
		decltype(auto) Call(bool, ArgTypes&&... Args) const
		{
			return (*Function)(Forward<ArgTypes>(Args)...);
		}
	};

	/** A member function of an object the caller keeps alive for as long as the binding is used. */
	template <typename UserClass, typename MethodPtrType>
	struct TRaw
	{
		UserClass* Object;
		MethodPtrType Method;

		UserClass* Pin() const { return Object; }
		static bool IsPinned(UserClass* Pinned) { return Pinned != nullptr; }
		bool IsAlive() const { return true; }
		const void* GetObject() const { return Object; }
		UObject* GetUObject() const { return nullptr; }
		template <typename... ArgTypes>
		decltype(auto) Call(UserClass* Pinned, ArgTypes&&... Args) const
		{
			return (Pinned->*Method)(Forward<ArgTypes>(Args)...);
		}
	};

	/** A member function of a shared object; the binding lapses when the last shared reference goes. */
	template <typename UserClass, ESPMode::Type Mode, typename MethodPtrType>
	struct TShared
	{
		TWeakPtr<UserClass, Mode> Object;
		MethodPtrType Method;

		TSharedPtr<UserClass, Mode> Pin() const { return Object.Pin(); }
		static bool IsPinned(const TSharedPtr<UserClass, Mode>& Pinned) { return Pinned.IsValid(); }
		bool IsAlive() const { return Object.IsValid(); }
		const void* GetObject() const { return Object.Pin().Get(); }
		UObject* GetUObject() const { return nullptr; }
		template <typename... ArgTypes>
		decltype(auto) Call(const TSharedPtr<UserClass, Mode>& Pinned, ArgTypes&&... Args) const
		{
			return (Pinned.Get()->*Method)(Forward<ArgTypes>(Args)...);
		}
	};

	/** A member function of a UObject; the binding lapses when the object is collected. */
	template <typename UserClass, typename MethodPtrType>
	struct TUObjectMethod
	{
		TWeakObjectPtr<UserClass, FWeakObjectPtr> Object;
		MethodPtrType Method;

		UserClass* Pin() const { return Object.Get(); }
		static bool IsPinned(UserClass* Pinned) { return Pinned != nullptr; }
		bool IsAlive() const { return Object.IsValid(); }
		const void* GetObject() const { return Object.Get(); }
		UObject* GetUObject() const { return const_cast<UObject*>(static_cast<const UObject*>(Object.Get())); }
		template <typename... ArgTypes>
		decltype(auto) Call(UserClass* Pinned, ArgTypes&&... Args) const
		{
			return (Pinned->*Method)(Forward<ArgTypes>(Args)...);
		}
	};

	/** A callable object (a lambda) that owns everything it needs. */
	template <typename FunctorType>
	struct TFunctor
	{
		mutable FunctorType Functor;

		bool Pin() const { return true; }
		static bool IsPinned(bool) { return true; }
		bool IsAlive() const { return true; }
		const void* GetObject() const { return nullptr; }
		UObject* GetUObject() const { return nullptr; }
		template <typename... ArgTypes>
		decltype(auto) Call(bool, ArgTypes&&... Args) const
		{
			return Functor(Forward<ArgTypes>(Args)...);
		}
	};

	/** A lambda that only runs while a UObject it works on still lives. */
	template <typename UserClass, typename FunctorType>
	struct TWeakUObjectFunctor
	{
		TWeakObjectPtr<UserClass, FWeakObjectPtr> Object;
		mutable FunctorType Functor;

		UserClass* Pin() const { return Object.Get(); }
		static bool IsPinned(UserClass* Pinned) { return Pinned != nullptr; }
		bool IsAlive() const { return Object.IsValid(); }
		const void* GetObject() const { return Object.Get(); }
		UObject* GetUObject() const { return const_cast<UObject*>(static_cast<const UObject*>(Object.Get())); }
		template <typename... ArgTypes>
		decltype(auto) Call(UserClass*, ArgTypes&&... Args) const
		{
			return Functor(Forward<ArgTypes>(Args)...);
		}
	};

	/** A lambda that only runs while a shared object it works on still lives. */
	template <typename UserClass, ESPMode::Type Mode, typename FunctorType>
	struct TWeakSharedFunctor
	{
		TWeakPtr<UserClass, Mode> Object;
		mutable FunctorType Functor;

		TSharedPtr<UserClass, Mode> Pin() const { return Object.Pin(); }
		static bool IsPinned(const TSharedPtr<UserClass, Mode>& Pinned) { return Pinned.IsValid(); }
		bool IsAlive() const { return Object.IsValid(); }
		const void* GetObject() const { return Object.Pin().Get(); }
		UObject* GetUObject() const { return nullptr; }
		template <typename... ArgTypes>
		decltype(auto) Call(const TSharedPtr<UserClass, Mode>&, ArgTypes&&... Args) const
		{
			return Functor(Forward<ArgTypes>(Args)...);
		}
	};
}

template <typename FuncType, typename BindingType, typename... VarTypes>
class TDelegateInstance;

/** One binding with its payload: the values given at bind time and passed after the call's own parameters. */
template <typename RetValType, typename... ParamTypes, typename BindingType, typename... VarTypes>
class TDelegateInstance<RetValType(ParamTypes...), BindingType, VarTypes...> final : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
	TDelegateInstance(BindingType&& InBinding, VarTypes... Vars)
		: Binding(MoveTemp(InBinding))
		, Payload(MoveTemp(Vars)...)
		, Handle(FDelegateHandle::GenerateNewHandle)
	{
	}

	IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
	{
		return new TDelegateInstance(*this);
	}

	RetValType Execute(ParamTypes... Params) const override
	{
		auto Pinned = Binding.Pin();
		checkf(BindingType::IsPinned(Pinned), TEXT("A delegate was executed after the object it is bound to was destroyed"));
		if constexpr (std::is_void<RetValType>::value)
		{
			// A function that returns something may be bound to a delegate that returns nothing.
			std::apply([&](auto&... Vars) { (void)Binding.Call(Pinned, Forward<ParamTypes>(Params)..., Vars...); }, Payload);
		}
		else
		{
			return std::apply([&](auto&... Vars) -> RetValType { return Binding.Call(Pinned, Forward<ParamTypes>(Params)..., Vars...); }, Payload);
		}
	}

	bool ExecuteIfSafe(ParamTypes... Params) const override
	{
		auto Pinned = Binding.Pin();
		if (!BindingType::IsPinned(Pinned))
		{
			return false;
		}
		std::apply([&](auto&... Vars) { (void)Binding.Call(Pinned, Forward<ParamTypes>(Params)..., Vars...); }, Payload);
		return true;
	}

	UObject* GetUObject() const override { return Binding.GetUObject(); }
	const void* GetObjectForTimerManager() const override { return Binding.GetObject(); }
	bool HasSameObject(const void* InUserObject) const override
	{
		const void* Object = Binding.GetObject();
		return Object != nullptr && Object == InUserObject;
	}
	bool IsSafeToExecute() const override { return Binding.IsAlive(); }
	FDelegateHandle GetHandle() const override { return Handle; }

private:
	TDelegateInstance(const TDelegateInstance&) = default;

	BindingType Binding;
	mutable std::tuple<VarTypes...> Payload;
	FDelegateHandle Handle;
};
