#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

/** Every living object of class T (and subclasses), except class default objects and objects marked pending kill. */
class COREUOBJECT_API FObjectIterator
{
public:
	explicit FObjectIterator(UClass* InClass = nullptr, bool bOnlyGCedObjects = false, EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None);

	explicit operator bool() const { return Index < Objects.Num(); }
	bool operator!() const { return !(bool)*this; }
	FObjectIterator& operator++();
	UObject* operator*() const { return Objects[Index]; }
	UObject* operator->() const { return Objects[Index]; }

protected:
	/** Skips objects collected since the iteration started. */
	void SkipGone();

	TArray<UObject*> Objects;
	TArray<FWeakObjectPtr> WeakObjects;
	int32 Index = 0;
};

template <class T>
class TObjectIterator : public FObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true, EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
		: FObjectIterator(T::StaticClass(), false, AdditionalExclusionFlags, InInternalExclusionFlags)
	{
		if (!bIncludeDerivedClasses)
		{
			Objects.RemoveAll([](UObject* Object) { return Object->GetClass() != T::StaticClass(); });
			WeakObjects.Reset();
			for (UObject* Object : Objects)
			{
				WeakObjects.Add(FWeakObjectPtr(Object));
			}
		}
	}

	TObjectIterator& operator++()
	{
		FObjectIterator::operator++();
		return *this;
	}
	T* operator*() const { return (T*)FObjectIterator::operator*(); }
	T* operator->() const { return (T*)FObjectIterator::operator->(); }
};

/** The same, safe to use while objects are made on other threads (the snapshot is taken under the object lock). */
typedef FObjectIterator FThreadSafeObjectIterator;

/** Range-for over TObjectIterator. */
template <class T>
class TObjectRange
{
public:
	explicit TObjectRange(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true)
	{
		for (TObjectIterator<T> It(AdditionalExclusionFlags, bIncludeDerivedClasses); It; ++It)
		{
			Objects.Add(*It);
		}
	}
	T* const* begin() const { return Objects.GetData(); }
	T* const* end() const { return Objects.GetData() + Objects.Num(); }

private:
	TArray<T*> Objects;
};
