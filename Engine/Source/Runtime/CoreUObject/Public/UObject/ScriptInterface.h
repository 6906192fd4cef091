/*
 * FScriptInterface stores a UObject pointer next to a raw pointer to that object's implementation
 * of an interface. TScriptInterface fills both from one object by asking it for the address of
 * InterfaceType's UClass, then returns the result typed as InterfaceType. The interface pointer is
 * reported only while the object pointer is non-null.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** An object together with its implementation of an interface: what interface-typed UPROPERTYs hold. */
class FScriptInterface
{
public:
	FScriptInterface() = default;
	FScriptInterface(UObject* InObjectPointer, void* InInterfacePointer = nullptr)
		: ObjectPointer(InObjectPointer)
		, InterfacePointer(InInterfacePointer)
	{
	}

	UObject* GetObject() const { return ObjectPointer; }
	UObject*& GetObjectRef() { return ObjectPointer; }
	/* A stale interface pointer left behind by SetInterface is hidden here whenever the object is
	   null. */
	void* GetInterface() const { return ObjectPointer ? InterfacePointer : nullptr; }
	void SetObject(UObject* InObjectPointer)
	{
		ObjectPointer = InObjectPointer;
		/* Setting a non-null object keeps the previous interface pointer, so a SetInterface call
		   must follow, as operator= below does. */
		if (ObjectPointer == nullptr)
		{
			InterfacePointer = nullptr;
		}
	}
	void SetInterface(void* InInterfacePointer) { InterfacePointer = InInterfacePointer; }

	bool operator==(const FScriptInterface& Other) const { return GetInterface() == Other.GetInterface() && ObjectPointer == Other.ObjectPointer; }
	bool operator!=(const FScriptInterface& Other) const { return !(*this == Other); }
	/* Hashes only the stored interface pointer, ignoring the object pointer. */
	friend uint32 GetTypeHash(const FScriptInterface& Instance) { return PointerHash(Instance.InterfacePointer); }

private:
	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

/** An object that implements InterfaceType, reached both as a UObject and as the interface. */
template <class InterfaceType>
class TScriptInterface : public FScriptInterface
{
public:
	TScriptInterface() = default;
	TScriptInterface(std::nullptr_t) {}
	template <class UObjectType>
	TScriptInterface(UObjectType* SourceObject)
	{
		*this = SourceObject;
	}
	TScriptInterface(const FScriptInterface& Other)
		: FScriptInterface(Other)
	{
	}

	template <class UObjectType>
	TScriptInterface& operator=(UObjectType* SourceObject)
	{
		UObject* Object = (UObject*)SourceObject;
		SetObject(Object);
		/* The object is stored first, then its interface address is looked up; a null object
		   yields a null interface. */
		SetInterface(Object ? Object->GetInterfaceAddress(InterfaceType::UClassType::StaticClass()) : nullptr);
		return *this;
	}
	TScriptInterface& operator=(std::nullptr_t)
	{
		SetObject(nullptr);
		return *this;
	}

	InterfaceType* GetInterface() const { return (InterfaceType*)FScriptInterface::GetInterface(); }
	InterfaceType* operator->() const { return GetInterface(); }
	InterfaceType& operator*() const { return *GetInterface(); }
	/* The bool and nullptr tests look at the interface pointer, not the object, so an object
	   without the interface reads as null. */
	explicit operator bool() const { return GetInterface() != nullptr; }

	bool operator==(const TScriptInterface& Other) const { return FScriptInterface::operator==(Other); }
	bool operator!=(const TScriptInterface& Other) const { return !(*this == Other); }
	bool operator==(std::nullptr_t) const { return GetInterface() == nullptr; }
	bool operator!=(std::nullptr_t) const { return GetInterface() != nullptr; }
};
