/*
 * Soft references live here. FSoftObjectPtr pairs an object path with a weak pointer that caches
 * the object once it has been found. TSoftObjectPtr and TSoftClassPtr wrap it and check the class
 * on the way out. Neither the path nor the weak pointer keeps the object alive or loads it; only
 * LoadSynchronous asks for a load. Identity, equality and hashing go by the path alone, so the
 * cache can be dropped at any time without changing what a reference means. The typed wrappers
 * accept conversions only from T or its subclasses, and they return null, never a forced cast,
 * when the object found is of another class.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/Object.h"

class UObject;
class UClass;

/** A path to an object plus a weak pointer to it once it is found: a reference that does not load or keep. */
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPtr&) = default;
	FSoftObjectPtr& operator=(const FSoftObjectPtr&) = default;
	explicit FSoftObjectPtr(const FSoftObjectPath& InObjectPath)
		: ObjectPath(InObjectPath)
	{
	}
	/* Goes through operator=(const UObject*), so the path and the cached weak pointer are set
	   exactly as on assignment. */
	explicit FSoftObjectPtr(const UObject* Object) { *this = Object; }

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InObjectPath)
	{
		ObjectPath = InObjectPath;
		/* Drops the cached object, which belonged to the old path; without this, Get would keep
		   returning it for the new path. */
		WeakPtr.Reset();
		return *this;
	}

	/** The object if it is in memory (found by path and then remembered), else null. */
	UObject* Get() const;
	/** The object, loading it if needed. */
	UObject* LoadSynchronous() const;

	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectPath; }
	const FSoftObjectPath& GetUniqueID() const { return ObjectPath; }
	FString ToString() const { return ObjectPath.ToString(); }
	FString GetLongPackageName() const { return ObjectPath.GetLongPackageName(); }
	FString GetAssetName() const { return ObjectPath.GetAssetName(); }

	/** The object is in memory. */
	bool IsValid() const { return Get() != nullptr; }
	/** No path at all. */
	bool IsNull() const { return ObjectPath.IsNull(); }
	/** A path whose object is not in memory. */
	bool IsPending() const { return !IsNull() && Get() == nullptr; }
	/* Looks only at the cached weak pointer, never at the path. */
	bool IsStale() const { return WeakPtr.IsStale(); }
	void Reset()
	{
		ObjectPath.Reset();
		WeakPtr.Reset();
	}
	/* Keeps the path, so the next Get looks the object up by path again. */
	void ResetWeakPtr() { WeakPtr.Reset(); }

	/* Compares paths only, so two references to the same path are equal whether or not either has
	   cached the object; GetTypeHash agrees with this. */
	bool operator==(const FSoftObjectPtr& Other) const { return ObjectPath == Other.ObjectPath; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

private:
	/* Mutable because the const Get fills this cache. */
	mutable FWeakObjectPtr WeakPtr;
	FSoftObjectPath ObjectPath;
};

/** A typed soft reference to an object of class T (an asset, usually). */
template <class T = UObject>
struct TSoftObjectPtr
{
	/* Lets one instantiation read another's private SoftObjectPtr, for the converting constructor
	   and the cross-type comparisons. */
	template <class>
	friend struct TSoftObjectPtr;

public:
	typedef T ElementType;

	TSoftObjectPtr() = default;
	TSoftObjectPtr(const TSoftObjectPtr&) = default;
	TSoftObjectPtr& operator=(const TSoftObjectPtr&) = default;
	TSoftObjectPtr(std::nullptr_t) {}
	/* Allowed only when a U* converts to a T*: a reference to a subclass can become a reference to
	   its base, never the other way. */
	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TSoftObjectPtr(const TSoftObjectPtr<U>& Other)
		: SoftObjectPtr(Other.SoftObjectPtr)
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TSoftObjectPtr(U* Object)
		: SoftObjectPtr((const UObject*)Object)
	{
	}
	explicit TSoftObjectPtr(const FSoftObjectPath& ObjectPath)
		: SoftObjectPtr(ObjectPath)
	{
	}
	explicit TSoftObjectPtr(const FSoftObjectPtr& Other)
		: SoftObjectPtr(Other)
	{
	}

	TSoftObjectPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TSoftObjectPtr& operator=(U* Object)
	{
		SoftObjectPtr = (const UObject*)Object;
		return *this;
	}
	TSoftObjectPtr& operator=(const FSoftObjectPath& ObjectPath)
	{
		SoftObjectPtr = ObjectPath;
		return *this;
	}

	/** The object if it is in memory and is a T. */
	T* Get() const
	{
		UObject* Object = SoftObjectPtr.Get();
		/* An object of another class yields null even though it is in memory. The untyped
		   IsPending is then false as well, so such a reference is neither valid nor pending. */
		return Object && Object->IsA(T::StaticClass()) ? (T*)Object : nullptr;
	}
	T* LoadSynchronous() const
	{
		UObject* Object = SoftObjectPtr.LoadSynchronous();
		return Object && Object->IsA(T::StaticClass()) ? (T*)Object : nullptr;
	}
	/* Dereferences Get without a check, so call this only when IsValid is true. */
	T& operator*() const { return *Get(); }
	T* operator->() const { return Get(); }

	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	const FSoftObjectPath& GetUniqueID() const { return SoftObjectPtr.GetUniqueID(); }
	FString ToString() const { return SoftObjectPtr.ToString(); }
	FString GetLongPackageName() const { return SoftObjectPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftObjectPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	bool IsPending() const { return SoftObjectPtr.IsPending(); }
	bool IsStale() const { return SoftObjectPtr.IsStale(); }
	void Reset() { SoftObjectPtr.Reset(); }
	explicit operator bool() const { return IsValid(); }

	template <class U>
	bool operator==(const TSoftObjectPtr<U>& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	template <class U>
	bool operator!=(const TSoftObjectPtr<U>& Other) const { return SoftObjectPtr != Other.SoftObjectPtr; }
	/* Compares the object in memory: a path whose object is not loaded compares equal to a null
	   T*. */
	bool operator==(const T* Other) const { return Get() == Other; }
	bool operator!=(const T* Other) const { return Get() != Other; }
	/* Compares the path, not the object. A reference to an unloaded asset is therefore != nullptr,
	   yet it equals a null T* through the overload above. */
	bool operator==(std::nullptr_t) const { return IsNull(); }
	bool operator!=(std::nullptr_t) const { return !IsNull(); }

	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	FSoftObjectPtr SoftObjectPtr;
};

/** A typed soft reference to a class derived from T. */
template <class T = UObject>
struct TSoftClassPtr
{
	template <class>
	friend struct TSoftClassPtr;

public:
	TSoftClassPtr() = default;
	TSoftClassPtr(const TSoftClassPtr&) = default;
	TSoftClassPtr& operator=(const TSoftClassPtr&) = default;
	TSoftClassPtr(std::nullptr_t) {}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TSoftClassPtr(const TSoftClassPtr<U>& Other)
		: SoftObjectPtr(Other.SoftObjectPtr)
	{
	}
	/* Takes any UClass without checking it against T; Get and LoadSynchronous filter the result
	   later through Checked. */
	TSoftClassPtr(const UClass* From)
		: SoftObjectPtr((const UObject*)From)
	{
	}
	explicit TSoftClassPtr(const FSoftObjectPath& ObjectPath)
		: SoftObjectPtr(ObjectPath)
	{
	}

	TSoftClassPtr& operator=(const UClass* From)
	{
		SoftObjectPtr = (const UObject*)From;
		return *this;
	}
	TSoftClassPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}

	/** The class if it is in memory and derives from T. */
	UClass* Get() const { return Checked(SoftObjectPtr.Get()); }
	UClass* LoadSynchronous() const { return Checked(SoftObjectPtr.LoadSynchronous()); }
	UClass& operator*() const { return *Get(); }
	UClass* operator->() const { return Get(); }

	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	const FSoftObjectPath& GetUniqueID() const { return SoftObjectPtr.GetUniqueID(); }
	FString ToString() const { return SoftObjectPtr.ToString(); }
	FString GetLongPackageName() const { return SoftObjectPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftObjectPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	bool IsPending() const { return SoftObjectPtr.IsPending(); }
	void Reset() { SoftObjectPtr.Reset(); }
	explicit operator bool() const { return IsValid(); }

	template <class U>
	bool operator==(const TSoftClassPtr<U>& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	template <class U>
	bool operator!=(const TSoftClassPtr<U>& Other) const { return SoftObjectPtr != Other.SoftObjectPtr; }
	friend uint32 GetTypeHash(const TSoftClassPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	static UClass* Checked(UObject* Object);

	FSoftObjectPtr SoftObjectPtr;
};

/* Returns null for an object that is not a class, or for a class outside T's hierarchy. For
   example, with T a subclass of UObject, a path that resolves to UObject::StaticClass() gives
   null. */
template <class T>
UClass* TSoftClassPtr<T>::Checked(UObject* Object)
{
	UClass* Class = Cast<UClass>(Object);
	return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
}

/* Deduces T from the argument, so callers need not spell out the template argument. */
template <class T>
TSoftObjectPtr<T> MakeSoftObjectPtr(T* Object)
{
	return TSoftObjectPtr<T>(Object);
}
