/*
 * Keeps a UObject alive from code the garbage collector cannot see. Each TStrongObjectPtr owns a
 * heap-allocated FGCObject that reports its single object pointer to every collection through
 * AddReferencedObjects. Every constructor creates that collector, so it is never null in a
 * constructed pointer. Copies get their own collector that points at the same object, while
 * assignment and Reset only change the pointer the existing collector reports.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "Templates/UniquePtr.h"

/** An owning reference to a UObject from non-UObject code: the object survives collection while this lives. */
template <class ObjectType>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr()
		: ReferenceCollector(MakeUnique<FInternalReferenceCollector>(nullptr))
	{
	}
	explicit TStrongObjectPtr(ObjectType* InObject)
		: ReferenceCollector(MakeUnique<FInternalReferenceCollector>(InObject))
	{
	}
	TStrongObjectPtr(const TStrongObjectPtr& Other)
		: ReferenceCollector(MakeUnique<FInternalReferenceCollector>(Other.Get()))
	{
	}
	template <class OtherObjectType>
	TStrongObjectPtr(const TStrongObjectPtr<OtherObjectType>& Other)
		: ReferenceCollector(MakeUnique<FInternalReferenceCollector>(Other.Get()))
	{
	}
	/* Reuses this pointer's collector rather than making a new one; only the reported object
	   changes. */
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		ReferenceCollector->Set(Other.Get());
		return *this;
	}

	ObjectType& operator*() const { return *Get(); }
	ObjectType* operator->() const { return Get(); }
	explicit operator bool() const { return IsValid(); }
	bool IsValid() const { return Get() != nullptr; }
	ObjectType* Get() const { return ReferenceCollector->Get(); }
	void Reset(ObjectType* InNewObject = nullptr) { ReferenceCollector->Set(InNewObject); }

	/* Hash and equality go by the object pointer, since two separate collectors can hold the same
	   object. */
	friend uint32 GetTypeHash(const TStrongObjectPtr& Ptr) { return GetTypeHash(Ptr.Get()); }
	bool operator==(const TStrongObjectPtr& Other) const { return Get() == Other.Get(); }
	bool operator!=(const TStrongObjectPtr& Other) const { return Get() != Other.Get(); }

private:
	class FInternalReferenceCollector : public FGCObject
	{
	public:
		explicit FInternalReferenceCollector(ObjectType* InObject)
			: Object(InObject)
		{
		}
		ObjectType* Get() const { return Object; }
		void Set(ObjectType* InObject) { Object = InObject; }
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
		FString GetReferencerName() const override { return TEXT("TStrongObjectPtr"); }

	private:
		/* A raw pointer: the object stays alive only because AddReferencedObjects reports it, not
		   through any ownership here. */
		ObjectType* Object;
	};

	TUniquePtr<FInternalReferenceCollector> ReferenceCollector;
};
