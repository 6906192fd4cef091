#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

/** Finding assets and classes by path in constructors, as engine classes do. */
namespace ConstructorHelpers
{
	/** Strips an optional "Class'...'" wrapper from a path. */
	COREUOBJECT_API FString StripObjectClass(const FString& PathName, bool bAssumeClass = false);
	/** Logs, as the engine does, that a constructor could not find what it looked for, naming the class under construction. */
	COREUOBJECT_API void FailedToFind(const TCHAR* ObjectToFind);

	template <class T>
	struct FObjectFinder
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
	};

	template <class T>
	struct FObjectFinderOptional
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

	private:
		T* Object = nullptr;
		const TCHAR* ObjectToFind;
	};

	template <class T>
	struct FClassFinder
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
	};
}
