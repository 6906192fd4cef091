#pragma once

#include "CoreTypes.h"
#include <type_traits>

/** The type of a pointer to a member function of Class with the given signature, const or not. */
template <bool bConst, typename Class, typename FuncType>
struct TMemFunPtrType;

template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, Class, RetType(ArgTypes...)>
{
	typedef RetType (std::remove_const_t<Class>::*Type)(ArgTypes...);
};

template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, Class, RetType(ArgTypes...)>
{
	typedef RetType (std::remove_const_t<Class>::*Type)(ArgTypes...) const;
};

/** Keeps a type out of template argument deduction, so it is taken from the other arguments. */
template <typename T>
struct TIdentity
{
	typedef T Type;
};

/** Delegates of this policy are used from one thread at a time (the engine's default). */
struct FDefaultDelegateUserPolicy
{
	static constexpr bool bThreadSafe = false;
};

/** Multicast delegates of this policy may be bound, unbound and broadcast from several threads at once. */
struct FDefaultTSDelegateUserPolicy
{
	static constexpr bool bThreadSafe = true;
};
