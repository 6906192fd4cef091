/*
 * Lets any number of callables with a void signature be bound to one delegate and called together.
 * Each AddXxx overload builds a single-cast FDelegate through one of FDelegate's Create factories
 * and passes it to Add. Add clones the delegate's binding and hands the clone to the base's
 * AddInstance, which returns the handle Remove takes later. Broadcast copies the base's entry
 * list, walks the copy from newest to oldest, skips entries flagged removed, and compacts the list
 * once afterwards if any call could not run. UserPolicy decides whether the base's list lock is a
 * real mutex or a no-op.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Delegates/MulticastDelegateBase.h"
#include <type_traits>

/* Only the void(ParamTypes...) specialization below is defined, so naming a signature with a
   return type gives an incomplete type and fails to compile on use. */
template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

/**
 * A multicast delegate: any number of bindings, all called by Broadcast. Only signatures without a return value
 * can be multicast. Broadcast calls the most recently added binding first, as the engine does; code must not rely
 * on any order.
 */
template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy> : public TMulticastDelegateBase<IBaseDelegateInstance<void(ParamTypes...)>, UserPolicy>
{
	typedef TMulticastDelegateBase<IBaseDelegateInstance<void(ParamTypes...)>, UserPolicy> Super;
	/* The type-erased binding each list entry owns; Broadcast calls it through ExecuteIfSafe. */
	typedef IBaseDelegateInstance<void(ParamTypes...)> FInstance;

public:
	/** The single-cast delegate type of the same signature, for Add(FDelegate::CreateXxx(...)). */
	typedef TDelegate<void(ParamTypes...), UserPolicy> FDelegate;

	/* The binding is cloned, so the list owns its own instance and the caller's FDelegate stays
	   usable and unchanged. An unbound delegate gives nullptr, which AddInstance turns into a
	   default-constructed handle, as it does for an instance that is not safe to execute. */
	FDelegateHandle Add(const FDelegate& InNewDelegate)
	{
		const FInstance* Instance = InNewDelegate.GetDelegateInstanceProtected();
		/* Ownership of the clone passes to AddInstance, which deletes it when it rejects it. */
		return this->AddInstance(Instance ? Instance->Clone() : nullptr);
	}

	/* TIdentity stops InFunc from taking part in deduction, so VarTypes come only from Vars. Those
	   payload values are moved into the delegate and follow the broadcast parameters in InFunc's
	   parameter list. */
	template <typename... VarTypes>
	FDelegateHandle AddStatic(typename TIdentity<void (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateStatic(InFunc, MoveTemp(Vars)...));
	}
	template <typename FunctorType, typename... VarTypes>
	FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		return Add(FDelegate::CreateLambda(Forward<FunctorType>(InFunctor), MoveTemp(Vars)...));
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	FDelegateHandle AddWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		return Add(FDelegate::CreateWeakLambda(InUserObject, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...));
	}
	template <typename UserClass, ESPMode::Type Mode, typename FunctorType, typename... VarTypes>
	FDelegateHandle AddSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSPLambda(InUserObjectRef, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...));
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	FDelegateHandle AddSPLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSPLambda(InUserObject, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...));
	}
	/* The two AddRaw overloads differ only in TMemFunPtrType's first argument, so both kinds of
	   member-function pointer it selects are accepted; AddSP, AddThreadSafeSP and AddUObject pair
	   up the same way. */
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, MoveTemp(Vars)...));
	}
	/* Identical to AddSP with Mode fixed to ThreadSafe. The reference must already be thread-safe
	   for this overload to match. */
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateUObject(InUserObject, InFunc, MoveTemp(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateUObject(InUserObject, InFunc, MoveTemp(Vars)...));
	}

	/**
	 * Calls every binding present when the broadcast begins, newest first. Bindings removed meanwhile (by a
	 * listener, or by another thread for the thread-safe policy) are skipped; those added meanwhile wait for the next
	 * broadcast. Bindings whose object is gone are dropped afterwards.
	 */
	void Broadcast(ParamTypes... Params) const
	{
		/* The copy holds shared pointers to the entries. Listeners therefore run with the lock
		   released and can call Add or Remove on this delegate without re-locking. An entry erased
		   meanwhile stays alive, with its instance, until this copy goes out of scope. */
		const auto Entries = this->Snapshot();
		bool bFoundLapsed = false;
		/* AddInstance appends, so walking in reverse calls the newest binding first. */
		for (auto It = Entries.rbegin(); It != Entries.rend(); ++It)
		{
			/* Set by RemoveWhere or CompactLocked after the copy was taken. For example, if
			   listener A removes listener B during this broadcast, B is skipped. */
			if ((*It)->bRemoved)
			{
				continue;
			}
			/* The entry is not erased here, because Entries is only a copy. A false result only
			   marks that the real list needs compacting. */
			if (!(*It)->Instance->ExecuteIfSafe(Params...))
			{
				bFoundLapsed = true;
			}
		}
		/* One Compact takes the lock once for all lapsed bindings. It drops entries whose instance
		   reports IsCompactable, which need not match exactly those that returned false. */
		if (bFoundLapsed)
		{
			this->Compact();
		}
	}
};

/** The engine's older spelling of a multicast delegate type. */
template <typename RetValType, typename... ParamTypes>
using TBaseMulticastDelegate = TMulticastDelegate<RetValType(ParamTypes...)>;

/** A multicast delegate that several threads may bind to and broadcast at once. */
template <typename DelegateSignature>
using TTSMulticastDelegate = TMulticastDelegate<DelegateSignature, FDefaultTSDelegateUserPolicy>;
