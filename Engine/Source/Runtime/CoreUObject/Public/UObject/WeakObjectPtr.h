#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UObject;

/**
 * Weak reference to any UObject: the object's index in the global object array and the serial number the slot had
 * when the pointer was set. When the object is collected its slot's serial number changes, so the pointer lapses even
 * if the slot is reused.
 */
struct COREUOBJECT_API FWeakObjectPtr
{
public:
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const FWeakObjectPtr&) = default;
	FWeakObjectPtr& operator=(const FWeakObjectPtr&) = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	void operator=(const UObject* Object);

	template <class T, class Base>
	void operator=(const TWeakObjectPtr<T, Base>& Other)
	{
		*this = (const UObject*)Other.Get(true);
	}

	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}

	/** The object, or null once it was collected (or, unless bEvenIfPendingKill, marked pending kill). */
	UObject* Get(bool bEvenIfPendingKill) const;
	UObject* Get() const { return Get(false); }
	UObject* GetEvenIfUnreachable() const;

	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const;
	bool IsValid() const { return IsValid(false); }
	/** Set to an object that has gone since. */
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}

	/** Pointers to the same object are equal, and so are all pointers to no living object. */
	bool operator==(const FWeakObjectPtr& Other) const
	{
		return HasSameIndexAndSerialNumber(Other) || (!IsValid(true) && !Other.IsValid(true));
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	uint32 GetTypeHash() const { return uint32(ObjectIndex ^ ObjectSerialNumber); }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

FORCEINLINE uint32 GetTypeHash(const FWeakObjectPtr& WeakObjectPtr)
{
	return WeakObjectPtr.GetTypeHash();
}

template <class T>
FORCEINLINE TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
