#pragma once

#include "HAL/Platform.h"
#include <type_traits>
#include <utility>

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj)
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T CopyTemp(const T& Val)
{
	return Val;
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

template <typename T, typename U = T>
FORCEINLINE T Exchange(T& Target, U&& NewValue)
{
	T Old = MoveTemp(Target);
	Target = Forward<U>(NewValue);
	return Old;
}

template <typename T>
FORCEINLINE constexpr const T& AsConst(T& Ref)
{
	return Ref;
}

template <typename From, typename To>
struct TIsDerivedFrom
{
	enum { IsDerived = std::is_base_of<To, From>::value, Value = IsDerived };
};

template <typename T>
struct TIsPointer
{
	enum { Value = std::is_pointer<T>::value };
};

template <typename A, typename B>
struct TIsSame
{
	enum { Value = std::is_same<A, B>::value };
};

template <typename T>
struct TRemoveReference
{
	typedef std::remove_reference_t<T> Type;
};

template <typename T>
struct TRemovePointer
{
	typedef std::remove_pointer_t<T> Type;
};

template <typename T>
struct TDecay
{
	typedef std::decay_t<T> Type;
};

template <bool bPredicate, typename Result = void>
using TEnableIf = std::enable_if<bPredicate, Result>;

/** Marks a class as not copyable, as the engine's FNoncopyable does. */
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

private:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

/** Sets a value for the lifetime of a scope and restores the old one afterwards. */
template <typename RefType, typename AssignedType = RefType>
class TGuardValue : private FNoncopyable
{
public:
	TGuardValue(RefType& ReferenceValue, const AssignedType& NewValue)
		: RefValue(ReferenceValue)
		, OldValue(ReferenceValue)
	{
		RefValue = NewValue;
	}
	~TGuardValue()
	{
		RefValue = OldValue;
	}

private:
	RefType& RefValue;
	AssignedType OldValue;
};

/** Orders pointers by what they point at, as the engine's sorting of pointer arrays does. */
template <typename T = void>
struct TLess
{
	FORCEINLINE bool operator()(const T& A, const T& B) const
	{
		return A < B;
	}
};

template <>
struct TLess<void>
{
	template <typename T>
	FORCEINLINE bool operator()(const T& A, const T& B) const
	{
		return A < B;
	}
};

template <typename T = void>
struct TGreater
{
	FORCEINLINE bool operator()(const T& A, const T& B) const
	{
		return B < A;
	}
};
