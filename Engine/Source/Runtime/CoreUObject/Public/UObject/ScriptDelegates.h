#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;
class UFunction;

/**
 * A binding to a reflected function of an object, by the function's name. It holds the object weakly, so it lapses
 * when the object is collected; calling it runs the function through ProcessEvent with a parameter frame.
 */
class COREUOBJECT_API FScriptDelegate
{
public:
	FScriptDelegate() = default;

	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	/** The object still lives and has the function. */
	bool IsBound() const;
	bool IsBoundToObject(void const* InUserObject) const;
	bool IsBoundToObjectEvenIfUnreachable(void const* InUserObject) const;
	/** Bound to nothing, or to an object that is gone. */
	bool IsCompactable() const;
	void Unbind();
	void Clear() { Unbind(); }
	UObject* GetUObject() const;
	UObject* GetUObjectEvenIfUnreachable() const;
	FName GetFunctionName() const { return FunctionName; }
	/** "Object.Function" (path of the object), or "None". */
	FString ToString() const;
	template <class UObjectTemplate>
	FString ToString() const
	{
		return ToString();
	}

	/** Calls the function with Parameters as its frame; does nothing when not bound. */
	void ProcessDelegate(void* Parameters) const;
	template <class UObjectTemplate>
	void ProcessDelegate(void* Parameters) const
	{
		ProcessDelegate(Parameters);
	}

	bool operator==(const FScriptDelegate& Other) const;
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FScriptDelegate& Delegate) { return HashCombine(GetTypeHash(Delegate.Object), GetTypeHash(Delegate.FunctionName)); }

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

/** Bindings to reflected functions of several objects, called in the order they were added. */
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	FMulticastScriptDelegate() = default;

	/** Something is bound to a living object. */
	bool IsBound() const;
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	/** Adds a binding; adding one that is already there is reported (ensure) and ignored. */
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear();
	FString ToString() const;
	template <class UObjectTemplate>
	FString ToString() const
	{
		return ToString();
	}
	TArray<UObject*> GetAllObjects() const;
	TArray<UObject*> GetAllObjectsEvenIfUnreachable() const;
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }

	/** Calls every binding whose object still lives, with Parameters as the frame; drops lapsed ones. */
	void ProcessMulticastDelegate(void* Parameters) const;
	template <class UObjectTemplate>
	void ProcessMulticastDelegate(void* Parameters) const
	{
		ProcessMulticastDelegate(Parameters);
	}

	bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

private:
	void CompactInvocationList() const;

	mutable TArray<FScriptDelegate> InvocationList;
};

/**
 * Finds the function a dynamic delegate is about to bind and checks that its parameter frame matches the
 * delegate's (same number of parameters and frame size); logs and returns false otherwise.
 */
COREUOBJECT_API bool CheckDynamicDelegateBinding(UObject* Object, FName FunctionName, int32 NumParms, int32 ParmsSize, const TCHAR* DelegateName);

namespace UE4Delegates_Private
{
	/** "&UMyClass::OnEvent" gives "OnEvent": AddDynamic passes the member's spelling, the delegate wants its name. */
	COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);
}
#define STATIC_FUNCTION_FNAME(str) UE4Delegates_Private::GetTrimmedMemberFunctionName(str)

/** A single-cast delegate bound to a reflected function by name; declared with DECLARE_DYNAMIC_DELEGATE_*. */
template <typename RetValType, typename... ParamTypes>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	TBaseDynamicDelegate() = default;
	explicit TBaseDynamicDelegate(const FScriptDelegate& InScriptDelegate)
		: FScriptDelegate(InScriptDelegate)
	{
	}

	template <class UserClass>
	struct TMethodPtrResolver
	{
		typedef RetValType (UserClass::*FMethodPtr)(ParamTypes...);
	};

protected:
	void BindChecked(UObject* InUserObject, FName InFunctionName, int32 NumParms, int32 ParmsSize, const TCHAR* DelegateName)
	{
		if (CheckDynamicDelegateBinding(InUserObject, InFunctionName, NumParms, ParmsSize, DelegateName))
		{
			BindUFunction(InUserObject, InFunctionName);
		}
		else
		{
			Unbind();
		}
	}
};

/** A multicast delegate bound to reflected functions by name; declared with DECLARE_DYNAMIC_MULTICAST_DELEGATE_*. */
template <typename... ParamTypes>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	TBaseDynamicMulticastDelegate() = default;

	template <class UserClass>
	struct TMethodPtrResolver
	{
		typedef void (UserClass::*FMethodPtr)(ParamTypes...);
	};

protected:
	void AddChecked(UObject* InUserObject, FName InFunctionName, bool bUnique, int32 NumParms, int32 ParmsSize, const TCHAR* DelegateName)
	{
		if (!CheckDynamicDelegateBinding(InUserObject, InFunctionName, NumParms, ParmsSize, DelegateName))
		{
			return;
		}
		FScriptDelegate NewDelegate;
		NewDelegate.BindUFunction(InUserObject, InFunctionName);
		if (bUnique)
		{
			AddUnique(NewDelegate);
		}
		else
		{
			Add(NewDelegate);
		}
	}
};

// Binding macros: the function's name is taken from the member pointer's spelling, the member pointer checks the
// signature at compile time.
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// The frame a dynamic delegate builds holds its parameters (decayed, in order) and then its return value, exactly
// as the header tool lays out the parameter struct of the function it calls.
#define STANDIN_DYNDELEGATE_PARMS_0()
#define STANDIN_DYNDELEGATE_SIG_0()
#define STANDIN_DYNDELEGATE_TYPES_0()
#define STANDIN_DYNDELEGATE_FILL_0()
#define STANDIN_DYNDELEGATE_COPYBACK_0()

#define STANDIN_DYNDELEGATE_PARMS_1(T1, N1) std::decay_t<T1> N1{};
#define STANDIN_DYNDELEGATE_SIG_1(T1, N1) T1 N1
#define STANDIN_DYNDELEGATE_TYPES_1(T1, N1) T1
#define STANDIN_DYNDELEGATE_FILL_1(T1, N1) Parms.N1 = N1;
#define STANDIN_DYNDELEGATE_COPYBACK_1(T1, N1) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1);
#define STANDIN_DYNDELEGATE_PARMS_2(T1, N1, T2, N2) std::decay_t<T1> N1{}; std::decay_t<T2> N2{};
#define STANDIN_DYNDELEGATE_SIG_2(T1, N1, T2, N2) T1 N1, T2 N2
#define STANDIN_DYNDELEGATE_TYPES_2(T1, N1, T2, N2) T1, T2
#define STANDIN_DYNDELEGATE_FILL_2(T1, N1, T2, N2) Parms.N1 = N1; Parms.N2 = N2;
#define STANDIN_DYNDELEGATE_COPYBACK_2(T1, N1, T2, N2) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2);
#define STANDIN_DYNDELEGATE_PARMS_3(T1, N1, T2, N2, T3, N3) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{};
#define STANDIN_DYNDELEGATE_SIG_3(T1, N1, T2, N2, T3, N3) T1 N1, T2 N2, T3 N3
#define STANDIN_DYNDELEGATE_TYPES_3(T1, N1, T2, N2, T3, N3) T1, T2, T3
#define STANDIN_DYNDELEGATE_FILL_3(T1, N1, T2, N2, T3, N3) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3;
#define STANDIN_DYNDELEGATE_COPYBACK_3(T1, N1, T2, N2, T3, N3) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3);
#define STANDIN_DYNDELEGATE_PARMS_4(T1, N1, T2, N2, T3, N3, T4, N4) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{};
#define STANDIN_DYNDELEGATE_SIG_4(T1, N1, T2, N2, T3, N3, T4, N4) T1 N1, T2 N2, T3 N3, T4 N4
#define STANDIN_DYNDELEGATE_TYPES_4(T1, N1, T2, N2, T3, N3, T4, N4) T1, T2, T3, T4
#define STANDIN_DYNDELEGATE_FILL_4(T1, N1, T2, N2, T3, N3, T4, N4) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4;
#define STANDIN_DYNDELEGATE_COPYBACK_4(T1, N1, T2, N2, T3, N3, T4, N4) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4);
#define STANDIN_DYNDELEGATE_PARMS_5(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{}; std::decay_t<T5> N5{};
#define STANDIN_DYNDELEGATE_SIG_5(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) T1 N1, T2 N2, T3 N3, T4 N4, T5 N5
#define STANDIN_DYNDELEGATE_TYPES_5(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) T1, T2, T3, T4, T5
#define STANDIN_DYNDELEGATE_FILL_5(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4; Parms.N5 = N5;
#define STANDIN_DYNDELEGATE_COPYBACK_5(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4); StandInDynamicDelegateCopyBack<T5>(N5, Parms.N5);
#define STANDIN_DYNDELEGATE_PARMS_6(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{}; std::decay_t<T5> N5{}; std::decay_t<T6> N6{};
#define STANDIN_DYNDELEGATE_SIG_6(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6
#define STANDIN_DYNDELEGATE_TYPES_6(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) T1, T2, T3, T4, T5, T6
#define STANDIN_DYNDELEGATE_FILL_6(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4; Parms.N5 = N5; Parms.N6 = N6;
#define STANDIN_DYNDELEGATE_COPYBACK_6(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4); StandInDynamicDelegateCopyBack<T5>(N5, Parms.N5); StandInDynamicDelegateCopyBack<T6>(N6, Parms.N6);
#define STANDIN_DYNDELEGATE_PARMS_7(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{}; std::decay_t<T5> N5{}; std::decay_t<T6> N6{}; std::decay_t<T7> N7{};
#define STANDIN_DYNDELEGATE_SIG_7(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7
#define STANDIN_DYNDELEGATE_TYPES_7(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) T1, T2, T3, T4, T5, T6, T7
#define STANDIN_DYNDELEGATE_FILL_7(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4; Parms.N5 = N5; Parms.N6 = N6; Parms.N7 = N7;
#define STANDIN_DYNDELEGATE_COPYBACK_7(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4); StandInDynamicDelegateCopyBack<T5>(N5, Parms.N5); StandInDynamicDelegateCopyBack<T6>(N6, Parms.N6); StandInDynamicDelegateCopyBack<T7>(N7, Parms.N7);
#define STANDIN_DYNDELEGATE_PARMS_8(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{}; std::decay_t<T5> N5{}; std::decay_t<T6> N6{}; std::decay_t<T7> N7{}; std::decay_t<T8> N8{};
#define STANDIN_DYNDELEGATE_SIG_8(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7, T8 N8
#define STANDIN_DYNDELEGATE_TYPES_8(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) T1, T2, T3, T4, T5, T6, T7, T8
#define STANDIN_DYNDELEGATE_FILL_8(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4; Parms.N5 = N5; Parms.N6 = N6; Parms.N7 = N7; Parms.N8 = N8;
#define STANDIN_DYNDELEGATE_COPYBACK_8(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4); StandInDynamicDelegateCopyBack<T5>(N5, Parms.N5); StandInDynamicDelegateCopyBack<T6>(N6, Parms.N6); StandInDynamicDelegateCopyBack<T7>(N7, Parms.N7); StandInDynamicDelegateCopyBack<T8>(N8, Parms.N8);
#define STANDIN_DYNDELEGATE_PARMS_9(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) std::decay_t<T1> N1{}; std::decay_t<T2> N2{}; std::decay_t<T3> N3{}; std::decay_t<T4> N4{}; std::decay_t<T5> N5{}; std::decay_t<T6> N6{}; std::decay_t<T7> N7{}; std::decay_t<T8> N8{}; std::decay_t<T9> N9{};
#define STANDIN_DYNDELEGATE_SIG_9(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7, T8 N8, T9 N9
#define STANDIN_DYNDELEGATE_TYPES_9(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) T1, T2, T3, T4, T5, T6, T7, T8, T9
#define STANDIN_DYNDELEGATE_FILL_9(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) Parms.N1 = N1; Parms.N2 = N2; Parms.N3 = N3; Parms.N4 = N4; Parms.N5 = N5; Parms.N6 = N6; Parms.N7 = N7; Parms.N8 = N8; Parms.N9 = N9;
#define STANDIN_DYNDELEGATE_COPYBACK_9(T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) StandInDynamicDelegateCopyBack<T1>(N1, Parms.N1); StandInDynamicDelegateCopyBack<T2>(N2, Parms.N2); StandInDynamicDelegateCopyBack<T3>(N3, Parms.N3); StandInDynamicDelegateCopyBack<T4>(N4, Parms.N4); StandInDynamicDelegateCopyBack<T5>(N5, Parms.N5); StandInDynamicDelegateCopyBack<T6>(N6, Parms.N6); StandInDynamicDelegateCopyBack<T7>(N7, Parms.N7); StandInDynamicDelegateCopyBack<T8>(N8, Parms.N8); StandInDynamicDelegateCopyBack<T9>(N9, Parms.N9);

/** Copies an out parameter (a non-const reference) back from the frame after the call. */
template <typename ParamType, typename TargetType, typename FrameType>
FORCEINLINE void StandInDynamicDelegateCopyBack(TargetType& Target, const FrameType& FromFrame)
{
	if constexpr (std::is_lvalue_reference<ParamType>::value && !std::is_const<std::remove_reference_t<ParamType>>::value)
	{
		Target = FromFrame;
	}
}

#define STANDIN_DYNAMIC_DELEGATE_BINDERS(Base) \
	template <class UserClass> \
	void __Internal_BindDynamic(UserClass* InUserObject, typename Base::template TMethodPtrResolver<UserClass>::FMethodPtr, FName InFunctionName) \
	{ \
		this->BindChecked((UObject*)InUserObject, InFunctionName, FParms::NumParms, (int32)sizeof(FParms), FParms::Name()); \
	}

#define STANDIN_DYNAMIC_MULTICAST_DELEGATE_BINDERS(Base) \
	template <class UserClass> \
	void __Internal_AddDynamic(UserClass* InUserObject, typename Base::template TMethodPtrResolver<UserClass>::FMethodPtr, FName InFunctionName) \
	{ \
		this->AddChecked((UObject*)InUserObject, InFunctionName, false, FParms::NumParms, (int32)sizeof(FParms), FParms::Name()); \
	} \
	template <class UserClass> \
	void __Internal_AddUniqueDynamic(UserClass* InUserObject, typename Base::template TMethodPtrResolver<UserClass>::FMethodPtr, FName InFunctionName) \
	{ \
		this->AddChecked((UObject*)InUserObject, InFunctionName, true, FParms::NumParms, (int32)sizeof(FParms), FParms::Name()); \
	} \
	template <class UserClass> \
	void __Internal_RemoveDynamic(UserClass* InUserObject, typename Base::template TMethodPtrResolver<UserClass>::FMethodPtr, FName InFunctionName) \
	{ \
		this->Remove((const UObject*)InUserObject, InFunctionName); \
	} \
	template <class UserClass> \
	bool __Internal_IsAlreadyBound(UserClass* InUserObject, typename Base::template TMethodPtrResolver<UserClass>::FMethodPtr, FName InFunctionName) const \
	{ \
		return this->Contains((const UObject*)InUserObject, InFunctionName); \
	}

/** Declares a dynamic multicast delegate class with N parameters. */
#define STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, N, ...) \
	class DelegateName : public TBaseDynamicMulticastDelegate<STANDIN_DYNDELEGATE_TYPES_##N(__VA_ARGS__)> \
	{ \
		typedef TBaseDynamicMulticastDelegate<STANDIN_DYNDELEGATE_TYPES_##N(__VA_ARGS__)> FStandInBase; \
		struct FParms \
		{ \
			STANDIN_DYNDELEGATE_PARMS_##N(__VA_ARGS__) \
			static constexpr int32 NumParms = N; \
			static const TCHAR* Name() { return TEXT(#DelegateName); } \
		}; \
\
	public: \
		DelegateName() = default; \
		STANDIN_DYNAMIC_MULTICAST_DELEGATE_BINDERS(FStandInBase) \
		void Broadcast(STANDIN_DYNDELEGATE_SIG_##N(__VA_ARGS__)) const \
		{ \
			FParms Parms; \
			STANDIN_DYNDELEGATE_FILL_##N(__VA_ARGS__) \
			this->ProcessMulticastDelegate(&Parms); \
			STANDIN_DYNDELEGATE_COPYBACK_##N(__VA_ARGS__) \
		} \
	};

/** Declares a dynamic single-cast delegate class with N parameters; ReturnDecl/ReturnExpr add the return value. */
#define STANDIN_DECLARE_DYNAMIC_DELEGATE_IMPL(RetValType, DelegateName, ReturnDecl, ReturnExpr, N, ...) \
	class DelegateName : public TBaseDynamicDelegate<RetValType STANDIN_DYNDELEGATE_COMMA_##N STANDIN_DYNDELEGATE_TYPES_##N(__VA_ARGS__)> \
	{ \
		typedef TBaseDynamicDelegate<RetValType STANDIN_DYNDELEGATE_COMMA_##N STANDIN_DYNDELEGATE_TYPES_##N(__VA_ARGS__)> FStandInBase; \
		struct FParms \
		{ \
			STANDIN_DYNDELEGATE_PARMS_##N(__VA_ARGS__) \
			ReturnDecl \
			static constexpr int32 NumParms = N + (std::is_void<RetValType>::value ? 0 : 1); \
			static const TCHAR* Name() { return TEXT(#DelegateName); } \
		}; \
\
	public: \
		DelegateName() = default; \
		explicit DelegateName(const FScriptDelegate& InScriptDelegate) \
			: FStandInBase(InScriptDelegate) \
		{ \
		} \
		STANDIN_DYNAMIC_DELEGATE_BINDERS(FStandInBase) \
		/** Calls the bound function; a binding that lapsed leaves the return value at its default. */ \
		RetValType Execute(STANDIN_DYNDELEGATE_SIG_##N(__VA_ARGS__)) const \
		{ \
			FParms Parms; \
			STANDIN_DYNDELEGATE_FILL_##N(__VA_ARGS__) \
			this->ProcessDelegate(&Parms); \
			STANDIN_DYNDELEGATE_COPYBACK_##N(__VA_ARGS__) \
			ReturnExpr \
		} \
		/** Calls the bound function when there is one; returns whether it did. */ \
		bool ExecuteIfBound(STANDIN_DYNDELEGATE_SIG_##N(__VA_ARGS__)) const \
		{ \
			if (!this->IsBound()) \
			{ \
				return false; \
			} \
			FParms Parms; \
			STANDIN_DYNDELEGATE_FILL_##N(__VA_ARGS__) \
			this->ProcessDelegate(&Parms); \
			STANDIN_DYNDELEGATE_COPYBACK_##N(__VA_ARGS__) \
			return true; \
		} \
	};
#define STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, N, ...) STANDIN_DECLARE_DYNAMIC_DELEGATE_IMPL(void, DelegateName, , return;, N, ##__VA_ARGS__)
#define STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetValType, DelegateName, N, ...) STANDIN_DECLARE_DYNAMIC_DELEGATE_IMPL(RetValType, DelegateName, RetValType ReturnValue{};, return Parms.ReturnValue;, N, ##__VA_ARGS__)

#define STANDIN_DYNDELEGATE_COMMA_0

#define STANDIN_DYNDELEGATE_COMMA_1 ,
#define STANDIN_DYNDELEGATE_COMMA_2 ,
#define STANDIN_DYNDELEGATE_COMMA_3 ,
#define STANDIN_DYNDELEGATE_COMMA_4 ,
#define STANDIN_DYNDELEGATE_COMMA_5 ,
#define STANDIN_DYNDELEGATE_COMMA_6 ,
#define STANDIN_DYNDELEGATE_COMMA_7 ,
#define STANDIN_DYNDELEGATE_COMMA_8 ,
#define STANDIN_DYNDELEGATE_COMMA_9 ,

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 0)
#define DECLARE_DYNAMIC_DELEGATE(DelegateName) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 0)
#define DECLARE_DYNAMIC_DELEGATE_RetVal(ReturnValueType, DelegateName) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 0)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 1, Param1Type, Param1Name)
#define DECLARE_DYNAMIC_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 1, Param1Type, Param1Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(ReturnValueType, DelegateName, Param1Type, Param1Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 1, Param1Type, Param1Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 2, Param1Type, Param1Name, Param2Type, Param2Name)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 2, Param1Type, Param1Name, Param2Type, Param2Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 2, Param1Type, Param1Name, Param2Type, Param2Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 3, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 3, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 3, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 4, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name)
#define DECLARE_DYNAMIC_DELEGATE_FourParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 4, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FourParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 4, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 5, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name)
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 5, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FiveParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 5, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 6, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name)
#define DECLARE_DYNAMIC_DELEGATE_SixParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 6, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SixParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 6, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 7, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name)
#define DECLARE_DYNAMIC_DELEGATE_SevenParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 7, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SevenParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 7, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 8, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name)
#define DECLARE_DYNAMIC_DELEGATE_EightParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 8, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_EightParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 8, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, 9, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name)
#define DECLARE_DYNAMIC_DELEGATE_NineParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) STANDIN_DECLARE_DYNAMIC_DELEGATE(DelegateName, 9, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_NineParams(ReturnValueType, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) STANDIN_DECLARE_DYNAMIC_DELEGATE_RETVAL(ReturnValueType, DelegateName, 9, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name)

// Sparse delegates (of engine components) are stored as ordinary multicast delegates here.
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE(SparseDelegateClassName, OwningClass, DelegateName) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 0)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_OneParam(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 1, Param1Type, Param1Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_TwoParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 2, Param1Type, Param1Name, Param2Type, Param2Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_ThreeParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 3, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_FourParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 4, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_FiveParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 5, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_SixParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 6, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_SevenParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 7, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_EightParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 8, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name)
#define DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_NineParams(SparseDelegateClassName, OwningClass, DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) STANDIN_DECLARE_DYNAMIC_MULTICAST_DELEGATE(SparseDelegateClassName, 9, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name)
