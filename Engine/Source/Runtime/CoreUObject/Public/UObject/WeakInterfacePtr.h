#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/ScriptInterface.h"

/** A weak reference to an object through one of its interfaces; lapses with the object. */
template <class T>
struct TWeakInterfacePtr
{
	TWeakInterfacePtr() = default;
	TWeakInterfacePtr(std::nullptr_t) {}
	/** Holds the object when it implements T, otherwise nothing. */
	TWeakInterfacePtr(const UObject* Object)
	{
		if (Object)
		{
			InterfaceInstance = (T*)const_cast<UObject*>(Object)->GetInterfaceAddress(T::UClassType::StaticClass());
			if (InterfaceInstance)
			{
				ObjectInstance = const_cast<UObject*>(Object);
			}
		}
	}
	TWeakInterfacePtr(T& Interface)
		: TWeakInterfacePtr(Interface._getUObject())
	{
	}
	TWeakInterfacePtr(const TScriptInterface<T>& ScriptInterface)
		: TWeakInterfacePtr(ScriptInterface.GetObject())
	{
	}

	void Reset()
	{
		InterfaceInstance = nullptr;
		ObjectInstance.Reset();
	}
	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const { return InterfaceInstance && ObjectInstance.IsValid(bEvenIfPendingKill, bThreadsafeTest); }
	bool IsValid() const { return InterfaceInstance && ObjectInstance.IsValid(); }
	bool IsStale(bool bEvenIfPendingKill = false, bool bThreadsafeTest = false) const { return InterfaceInstance && ObjectInstance.IsStale(bEvenIfPendingKill, bThreadsafeTest); }
	T* Get() const { return IsValid() ? InterfaceInstance : nullptr; }
	UObject* GetObject() const { return ObjectInstance.Get(); }
	T& operator*() const { return *Get(); }
	T* operator->() const { return Get(); }
	explicit operator bool() const { return IsValid(); }
	TScriptInterface<T> ToScriptInterface() const
	{
		UObject* Object = ObjectInstance.Get();
		return Object ? TScriptInterface<T>(Object) : TScriptInterface<T>();
	}

	bool operator==(const TWeakInterfacePtr& Other) const { return InterfaceInstance == Other.InterfaceInstance; }
	bool operator!=(const TWeakInterfacePtr& Other) const { return InterfaceInstance != Other.InterfaceInstance; }
	bool operator==(const T* Other) const { return Get() == Other; }
	friend uint32 GetTypeHash(const TWeakInterfacePtr& Ptr) { return PointerHash(Ptr.InterfaceInstance); }

private:
	TWeakObjectPtr<UObject> ObjectInstance;
	T* InterfaceInstance = nullptr;
};
