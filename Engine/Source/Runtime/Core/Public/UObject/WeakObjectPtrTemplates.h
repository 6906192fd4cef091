#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include <type_traits>

class UObject;

// The untyped weak pointer belongs to the object system (CoreUObject): it resolves an object index and serial
// number against the global object array. Core only names it, so Core's templates (delegate bindings) can hold
// typed weak pointers; code that instantiates them includes the object system's headers.
struct FWeakObjectPtr;

/**
 * Weak reference to a UObject of type T: it does not keep the object alive and reads as null once the object is
 * collected or marked pending kill.
 */
template <class T, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr : private TWeakObjectPtrBase
{
	template <class, class>
	friend struct TWeakObjectPtr;

public:
	typedef T ElementType;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(const TWeakObjectPtr&) = default;
	TWeakObjectPtr& operator=(const TWeakObjectPtr&) = default;

	TWeakObjectPtr(std::nullptr_t)
		: TWeakObjectPtrBase((const UObject*)nullptr)
	{
	}

	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TWeakObjectPtr(U* Object)
		: TWeakObjectPtrBase((const UObject*)(T*)Object)
	{
	}

	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TWeakObjectPtr(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other)
		: TWeakObjectPtrBase(static_cast<const TWeakObjectPtrBase&>(Other))
	{
	}

	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TWeakObjectPtr& operator=(U* Object)
	{
		TWeakObjectPtrBase::operator=((const UObject*)(T*)Object);
		return *this;
	}

	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TWeakObjectPtr& operator=(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other)
	{
		TWeakObjectPtrBase::operator=(static_cast<const TWeakObjectPtrBase&>(Other));
		return *this;
	}

	void Reset() { TWeakObjectPtrBase::Reset(); }

	/** The object, or null when it is gone; bEvenIfPendingKill also returns objects marked for destruction. */
	T* Get(bool bEvenIfPendingKill) const { return (T*)TWeakObjectPtrBase::Get(bEvenIfPendingKill); }
	T* Get() const { return (T*)TWeakObjectPtrBase::Get(); }
	T* GetEvenIfUnreachable() const { return (T*)TWeakObjectPtrBase::GetEvenIfUnreachable(); }

	T& operator*() const { return *Get(); }
	T* operator->() const { return Get(); }

	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const { return TWeakObjectPtrBase::IsValid(bEvenIfPendingKill, bThreadsafeTest); }
	bool IsValid() const { return TWeakObjectPtrBase::IsValid(); }
	/** True when the pointer was set to an object that has since gone. */
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const { return TWeakObjectPtrBase::IsStale(bIncludingIfPendingKill, bThreadsafeTest); }
	bool IsExplicitlyNull() const { return TWeakObjectPtrBase::IsExplicitlyNull(); }
	bool HasSameIndexAndSerialNumber(const TWeakObjectPtr& Other) const { return TWeakObjectPtrBase::HasSameIndexAndSerialNumber(Other); }

	explicit operator bool() const { return IsValid(); }

	FORCEINLINE uint32 GetWeakPtrTypeHash() const { return TWeakObjectPtrBase::GetTypeHash(); }

	template <class U>
	bool operator==(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) const
	{
		return static_cast<const TWeakObjectPtrBase&>(*this) == static_cast<const TWeakObjectPtrBase&>(Other);
	}
	template <class U>
	bool operator!=(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) const
	{
		return !(*this == Other);
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, const T*>::value || std::is_convertible<T*, const U*>::value>>
	bool operator==(const U* Other) const
	{
		return Get() == Other;
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, const T*>::value || std::is_convertible<T*, const U*>::value>>
	bool operator!=(const U* Other) const
	{
		return Get() != Other;
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	bool operator!=(std::nullptr_t) const { return IsValid(); }
};

template <class T, class Base>
FORCEINLINE uint32 GetTypeHash(const TWeakObjectPtr<T, Base>& WeakObjectPtr)
{
	return WeakObjectPtr.GetWeakPtrTypeHash();
}

template <class T, class U, class Base>
FORCEINLINE bool operator==(const U* Lhs, const TWeakObjectPtr<T, Base>& Rhs)
{
	return Rhs == Lhs;
}

template <class T, class U, class Base>
FORCEINLINE bool operator!=(const U* Lhs, const TWeakObjectPtr<T, Base>& Rhs)
{
	return Rhs != Lhs;
}

template <class T, class Base>
FORCEINLINE bool operator==(std::nullptr_t, const TWeakObjectPtr<T, Base>& Rhs)
{
	return !Rhs.IsValid();
}

template <class T, class Base>
FORCEINLINE bool operator!=(std::nullptr_t, const TWeakObjectPtr<T, Base>& Rhs)
{
	return Rhs.IsValid();
}
