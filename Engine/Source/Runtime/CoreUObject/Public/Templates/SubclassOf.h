#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/**
 * A class derived from TClass (or null). Reads as null when it holds a class that is not a TClass, as the engine's
 * does; holds only the class pointer, so UPROPERTYs of this type are class properties.
 */
template <class TClass>
class TSubclassOf
{
	template <class>
	friend class TSubclassOf;

public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From)
		: Class(From)
	{
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, TClass*>::value>>
	TSubclassOf(const TSubclassOf<U>& From)
		: Class(*From)
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}
	template <class U, class = std::enable_if_t<std::is_convertible<U*, TClass*>::value>>
	TSubclassOf& operator=(const TSubclassOf<U>& From)
	{
		Class = *From;
		return *this;
	}

	UClass* operator*() const
	{
		if (Class == nullptr || !Class->IsChildOf(TClass::StaticClass()))
		{
			return nullptr;
		}
		return Class;
	}
	UClass* Get() const { return **this; }
	UClass* operator->() const { return **this; }
	operator UClass*() const { return **this; }

	/** The class default object as a TClass. */
	TClass* GetDefaultObject() const
	{
		UClass* Valid = **this;
		return Valid ? (TClass*)Valid->GetDefaultObject() : nullptr;
	}

	friend uint32 GetTypeHash(const TSubclassOf& Subclass) { return PointerHash(Subclass.Class); }

private:
	UClass* Class = nullptr;
};
