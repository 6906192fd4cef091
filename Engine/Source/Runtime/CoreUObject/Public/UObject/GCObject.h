#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class FProperty;

/**
 * What the garbage collector hands to everyone who reports references: each reported object (and what it
 * references) survives the collection.
 */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	/** Reports one reference; the collector may not change it (references to pending-kill objects stay). */
	virtual void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject, const FProperty* InReferencingProperty) = 0;
	virtual bool IsIgnoringArchetypeRef() const { return false; }
	virtual bool IsIgnoringTransient() const { return false; }

	template <class UObjectType>
	void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*(UObject**)&Object, ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObject(const UObjectType*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*(UObject**)const_cast<UObjectType**>(&Object), ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObject(TWeakObjectPtr<UObjectType>& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Resolved = (UObject*)Object.Get();
		HandleObjectReference(Resolved, ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<UObjectType*>& ObjectArray, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (UObjectType*& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<const UObjectType*>& ObjectArray, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (const UObjectType*& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}
	template <class UObjectType>
	void AddReferencedObjects(TSet<UObjectType*>& ObjectSet, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (UObjectType*& Object : ObjectSet)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}
	template <class KeyType, class ValueType>
	void AddReferencedObjects(TMap<KeyType, ValueType>& Map, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer<KeyType>::value)
			{
				UObject* Key = (UObject*)Pair.Key;
				HandleObjectReference(Key, ReferencingObject, ReferencingProperty);
			}
			if constexpr (std::is_pointer<ValueType>::value)
			{
				AddReferencedObject(Pair.Value, ReferencingObject, ReferencingProperty);
			}
		}
	}
	/** Reports the object references inside a struct value of the given reflected struct. */
	void AddReferencedObjects(const UScriptStruct*& ScriptStruct, void* StructMemory, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr);
	void AddPropertyReferences(const UStruct* Struct, void* Container, const UObject* ReferencingObject = nullptr);
};

/**
 * Base of non-UObject classes that hold UObjects: every living FGCObject is asked for its references at each
 * collection. Register on construction, unregister on destruction (both automatic).
 */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject& Other);
	virtual ~FGCObject();
	FGCObject& operator=(const FGCObject&) { return *this; }

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const { return TEXT("Unknown FGCObject"); }
	virtual bool GetReferencerPropertyName(UObject* Object, FString& OutPropertyName) const { return false; }

	/** Every living referencer, for the collector. */
	static void ForEachReferencer(TFunctionRef<void(FGCObject*)> Operation);
};

/** Keeps one object alive while the guard lives. */
template <class T>
class TGCObjectScopeGuard : public FGCObject
{
public:
	explicit TGCObjectScopeGuard(const T* InObject)
		: Object(InObject)
	{
	}
	void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
	FString GetReferencerName() const override { return TEXT("TGCObjectScopeGuard"); }
	const T* Get() const { return Object; }

private:
	const T* Object;
};
