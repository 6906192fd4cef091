#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

/**
 * Finding assets and classes by path in constructors, as engine classes do. A finder keeps what it found from the
 * collector, as the engine's do: constructors keep their finders in statics, which outlive every object that refers
 * to what they found.
 */
namespace ConstructorHelpers
{
	/** Strips an optional "Class'...'" wrapper from a path. */
	COREUOBJECT_API FString StripObjectClass(const FString& PathName, bool bAssumeClass = false);
	/** Logs, as the engine does, that a constructor could not find what it looked for, naming the class under construction. */
	COREUOBJECT_API void FailedToFind(const TCHAR* ObjectToFind);

	template <class T>
	struct FObjectFinder : public FGCObject
	{
		T* Object = nullptr;

		explicit FObjectFinder(const TCHAR* ObjectToFind)
		{
			const FString PathName = StripObjectClass(ObjectToFind);
			Object = LoadObject<T>(nullptr, *PathName, nullptr, LOAD_NoWarn);
			if (Object == nullptr)
			{
				FailedToFind(ObjectToFind);
			}
		}
		bool Succeeded() const { return Object != nullptr; }

		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
		FString GetReferencerName() const override { return TEXT("FObjectFinder"); }
	};

	template <class T>
	struct FObjectFinderOptional : public FGCObject
	{
		explicit FObjectFinderOptional(const TCHAR* InObjectToFind)
			: ObjectToFind(InObjectToFind)
		{
		}
		T* Get()
		{
			if (!Object && ObjectToFind)
			{
				Object = FObjectFinder<T>(ObjectToFind).Object;
				ObjectToFind = nullptr;
			}
			return Object;
		}
		bool Succeeded() { return Get() != nullptr; }

		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
		FString GetReferencerName() const override { return TEXT("FObjectFinderOptional"); }

	private:
		T* Object = nullptr;
		const TCHAR* ObjectToFind;
	};

	template <class T>
	struct FClassFinder : public FGCObject
	{
		TSubclassOf<T> Class;

		explicit FClassFinder(const TCHAR* ClassToFind)
		{
			const FString PathName = StripObjectClass(ClassToFind, true);
			Class = LoadClass<T>(nullptr, *PathName, nullptr, LOAD_NoWarn);
			if (!Class)
			{
				// The engine names the path it looked for, after "Class'...'" and the Blueprint suffix were settled.
				FailedToFind(*PathName);
			}
		}
		bool Succeeded() const { return *Class != nullptr; }

		void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			UClass* Found = *Class;
			Collector.AddReferencedObject(Found);
			Class = Found;
		}
		FString GetReferencerName() const override { return TEXT("FClassFinder"); }
	};
}
