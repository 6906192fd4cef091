/*
 * Defines the single-cast delegate, which owns at most one type-erased binding and calls it. Each
 * Create* builds a binding struct from DelegateBindings and hands it, with the payload, to
 * MakeFromBinding, which wraps both in a heap TDelegateInstance; each Bind* assigns the matching
 * Create* result over this delegate. Execute and ExecuteIfBound copy the owning pointer before
 * calling, so the callee may unbind or rebind this delegate while the old instance stays alive
 * until the call returns. Copying a delegate clones its instance, so copies never share a binding;
 * moving hands the instance over and leaves the source unbound.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Templates/SharedPointer.h"
#include <memory>
#include <type_traits>

// The primary template has no body here; delegates are named with a function type, as in
// TDelegate<void(int32)>, which selects the specialization below.
template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;

/**
 * A single-cast delegate: at most one binding, called with Execute. Values given after the function when binding
 * (the payload) are stored and passed after the call's own parameters.
 */
template <typename InRetValType, typename... ParamTypes, typename UserPolicy>
class TDelegate<InRetValType(ParamTypes...), UserPolicy>
{
	typedef InRetValType RetValType;
	// The signature-typed interface every binding kind is stored behind, so one delegate type can
	// hold a static, raw, shared, UObject or lambda binding.
	typedef IBaseDelegateInstance<RetValType(ParamTypes...)> FInstance;

	// Shared by every Create*: it names the instance type from the binding struct and the payload
	// types, then moves both into a new instance, whose constructor draws a fresh handle. Payload
	// values arrive by value, so an lvalue FString passed as a payload is copied once and then
	// moved into the instance's tuple.
	template <typename BindingType, typename... VarTypes>
	static TDelegate MakeFromBinding(BindingType&& Binding, VarTypes... Vars)
	{
		TDelegate Result;
		// The decay keeps the instance type on the plain binding struct, since BindingType comes
		// from a forwarding reference.
		Result.Instance.reset(new TDelegateInstance<RetValType(ParamTypes...), std::decay_t<BindingType>, VarTypes...>(MoveTemp(Binding), MoveTemp(Vars)...));
		return Result;
	}

public:
	typedef InRetValType(TFuncType)(ParamTypes...);

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}
	// Clone copies binding, payload and handle, so the copy calls the same target with the same
	// handle but owns a separate instance.
	TDelegate(const TDelegate& Other)
		: Instance(Other.Instance ? Other.Instance->Clone() : nullptr)
	{
	}
	// The defaulted move leaves Other's pointer null, so the source ends up unbound.
	TDelegate(TDelegate&& Other) noexcept = default;
	TDelegate& operator=(const TDelegate& Other)
	{
		// Skips cloning an instance only to swap it in for itself.
		if (this != &Other)
		{
			Instance.reset(Other.Instance ? Other.Instance->Clone() : nullptr);
		}
		return *this;
	}
	TDelegate& operator=(TDelegate&& Other) noexcept = default;

	// Creating

	template <typename... VarTypes>
	static TDelegate CreateStatic(typename TIdentity<RetValType (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// TIdentity stops VarTypes being deduced from InFunc, so they come only from the payload
		// and InFunc must match exactly. For TDelegate<void(int32)>, CreateStatic(&F, 2.5f) needs
		// F to be void(int32, float).
		return MakeFromBinding(DelegateBindings::TStatic<RetValType (*)(ParamTypes..., VarTypes...)>{InFunc}, MoveTemp(Vars)...);
	}

	template <typename FunctorType, typename... VarTypes>
	static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		// The decayed functor is stored by value: an lvalue lambda is copied into the binding, an
		// rvalue one is moved.
		return MakeFromBinding(DelegateBindings::TFunctor<std::decay_t<FunctorType>>{Forward<FunctorType>(InFunctor)}, MoveTemp(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		static_assert(!std::is_const<UserClass>::value, "A const object can only be bound to a const member function");
		typedef typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// TRaw keeps a plain pointer and reports itself alive forever, so IsBound stays true after
		// the object is destroyed.
		return MakeFromBinding(DelegateBindings::TRaw<UserClass, FMethod>{InUserObject, InFunc}, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		typedef typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// The const-method overload stores the object as const, so only const members can be
		// reached through the binding.
		return MakeFromBinding(DelegateBindings::TRaw<const UserClass, FMethod>{InUserObject, InFunc}, MoveTemp(Vars)...);
	}

	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		static_assert(!std::is_const<UserClass>::value, "A const object can only be bound to a const member function");
		typedef typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// Only a weak pointer is kept, so the delegate never extends the object's life; the
		// binding lapses once the last shared reference goes.
		return MakeFromBinding(DelegateBindings::TShared<UserClass, Mode, FMethod>{TWeakPtr<UserClass, Mode>(InUserObjectRef), InFunc}, MoveTemp(Vars)...);
	}
	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		typedef typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// The reference is converted to a const one first so the weak pointer's type matches the
		// const object the method expects.
		return MakeFromBinding(DelegateBindings::TShared<const UserClass, Mode, FMethod>{TWeakPtr<const UserClass, Mode>(TSharedRef<const UserClass, Mode>(InUserObjectRef)), InFunc}, MoveTemp(Vars)...);
	}
	/** Binds an object that derives from TSharedFromThis through a raw pointer to it. */
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// AsShared yields a reference typed on the class that derives from TSharedFromThis; the
		// static cast brings it back to UserClass so the method pointer type lines up.
		return CreateSP(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// AsConst selects the const AsShared, giving a const reference for a const member
		// function.
		return CreateSP(StaticCastSharedRef<const UserClass>(AsConst(*InUserObject).AsShared()), InFunc, MoveTemp(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// The parameter type fixes Mode to ThreadSafe, so a reference of another mode does not
		// match these overloads.
		return CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateThreadSafeSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// The pointer forms take the mode from the object's own TSharedFromThis base, as CreateSP
		// does.
		return CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateThreadSafeSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}

	/** A lambda that runs only while the shared object lives. */
	template <typename UserClass, ESPMode::Type Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes... Vars)
	{
		// The lambda is not handed the object; the pinned shared pointer only keeps the object
		// alive for the call, so the lambda must capture whatever it uses.
		return MakeFromBinding(DelegateBindings::TWeakSharedFunctor<UserClass, Mode, std::decay_t<FunctorType>>{TWeakPtr<UserClass, Mode>(InUserObjectRef), Forward<FunctorType>(InFunctor)}, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		// As with CreateSP, the raw pointer is turned into a shared reference through AsShared
		// before binding.
		return CreateSPLambda(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}

	/** A lambda that runs only while the UObject lives. */
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		typedef std::remove_const_t<UserClass> FMutableClass;
		// The weak pointer is held over the non-const class, so a const object pointer has its
		// const removed to be stored.
		return MakeFromBinding(DelegateBindings::TWeakUObjectFunctor<FMutableClass, std::decay_t<FunctorType>>{TWeakObjectPtr<FMutableClass, FWeakObjectPtr>(const_cast<FMutableClass*>(InUserObject)), Forward<FunctorType>(InFunctor)}, MoveTemp(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		static_assert(!std::is_const<UserClass>::value, "A const object can only be bound to a const member function");
		typedef typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// The binding reports this object through GetUObject and lapses once the weak pointer no
		// longer resolves.
		return MakeFromBinding(DelegateBindings::TUObjectMethod<UserClass, FMethod>{TWeakObjectPtr<UserClass, FWeakObjectPtr>(InUserObject), InFunc}, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	static TDelegate CreateUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		typedef std::remove_const_t<UserClass> FMutableClass;
		typedef typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type FMethod;
		// A const method is still called through the stored non-const pointer, which converts
		// implicitly.
		return MakeFromBinding(DelegateBindings::TUObjectMethod<FMutableClass, FMethod>{TWeakObjectPtr<FMutableClass, FWeakObjectPtr>(const_cast<FMutableClass*>(InUserObject)), InFunc}, MoveTemp(Vars)...);
	}

	// Binding: each Bind* replaces whatever was bound before with what the matching Create* makes.

	template <typename... VarTypes>
	void BindStatic(typename TIdentity<RetValType (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateStatic(InFunc, MoveTemp(Vars)...);
	}
	// Every Bind* move-assigns a fresh delegate: the old instance is released unless an Execute in
	// progress still holds it, and the new binding carries a new handle.
	template <typename FunctorType, typename... VarTypes>
	void BindLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		*this = CreateLambda(Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, ESPMode::Type Mode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	// These forward straight to CreateSP; the thread-safe mode is enforced only by the parameter
	// type.
	template <typename UserClass, typename... VarTypes>
	void BindThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindThreadSafeSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindThreadSafeSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, ESPMode::Type Mode, typename FunctorType, typename... VarTypes>
	void BindSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes... Vars)
	{
		*this = CreateSPLambda(InUserObjectRef, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	void BindSPLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		*this = CreateSPLambda(InUserObject, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}
	// A const object is accepted here because CreateWeakLambda drops the const before storing the
	// weak pointer.
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	void BindWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		*this = CreateWeakLambda(InUserObject, Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateUObject(InUserObject, InFunc, MoveTemp(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateUObject(InUserObject, InFunc, MoveTemp(Vars)...);
	}

	// Using

	/** Calls the bound function; calling an unbound delegate, or one whose object is gone, is a programming error. */
	RetValType Execute(ParamTypes... Params) const
	{
		// A local reference keeps the binding alive should the call rebind or unbind this delegate.
		std::shared_ptr<FInstance> LocalInstance = Instance;
		// An unbound delegate stops here; a bound one whose target is gone is stopped by the
		// instance's own pinned check.
		checkf(LocalInstance != nullptr, TEXT("Execute was called on an unbound delegate; use ExecuteIfBound or check IsBound first"));
		// The instance pins the target, checks it, and calls it with these parameters followed by
		// the stored payload.
		return LocalInstance->Execute(Forward<ParamTypes>(Params)...);
	}

	/** Calls the bound function if there is one and its object still lives; true when it was called. */
	template <typename DummyRetValType = RetValType, std::enable_if_t<std::is_void<DummyRetValType>::value, int> = 0>
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		// The local copy keeps the instance alive if the callee unbinds or rebinds this delegate.
		std::shared_ptr<FInstance> LocalInstance = Instance;
		// Returns false both when nothing is bound and when the instance finds its target gone;
		// the call is skipped in either case.
		return LocalInstance != nullptr && LocalInstance->ExecuteIfSafe(Forward<ParamTypes>(Params)...);
	}

	/** True when something is bound and its object (for weak bindings) still lives. */
	bool IsBound() const { return Instance != nullptr && Instance->IsSafeToExecute(); }
	// Static and plain lambda bindings report no object, so they never match; a null argument is
	// rejected before the instance is asked.
	bool IsBoundToObject(const void* InUserObject) const { return InUserObject != nullptr && Instance != nullptr && Instance->HasSameObject(InUserObject); }
	// An empty delegate counts as compactable; otherwise the instance decides, which by default
	// means its target is gone.
	bool IsCompactable() const { return Instance == nullptr || Instance->IsCompactable(); }
	// Drops this delegate's reference only; an Execute in progress keeps the instance until it
	// returns.
	void Unbind() { Instance.reset(); }
	// Null both when unbound and when the binding is not a UObject one.
	UObject* GetUObject() const { return Instance ? Instance->GetUObject() : nullptr; }
	const void* GetObjectForTimerManager() const { return Instance ? Instance->GetObjectForTimerManager() : nullptr; }
	// An unbound delegate yields a default handle, which names nothing and compares unequal to
	// every generated handle.
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

	/** The binding itself, for multicast delegates that keep it in their invocation list. */
	const FInstance* GetDelegateInstanceProtected() const { return Instance.get(); }

private:
	// Null when unbound. Copies clone rather than share it, so besides this member the only owners
	// are the local copies taken while a call runs.
	std::shared_ptr<FInstance> Instance;
};

/** The engine's older spelling of a single-cast delegate type. */
template <typename RetValType, typename... ParamTypes>
using TBaseDelegate = TDelegate<RetValType(ParamTypes...)>;
