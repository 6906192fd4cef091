#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <memory>

namespace ESPMode
{
	enum class Type
	{
		NotThreadSafe = 0,
		Fast = 0,
		ThreadSafe = 1
	};
	constexpr Type NotThreadSafe = Type::NotThreadSafe;
	constexpr Type Fast = Type::Fast;
	constexpr Type ThreadSafe = Type::ThreadSafe;
}

// Reference counting is always thread-safe here; the mode parameter is kept for the engine's spelling.
template <typename ObjectType, ESPMode::Type Mode = ESPMode::Fast>
class TSharedPtr;
template <typename ObjectType, ESPMode::Type Mode = ESPMode::Fast>
class TSharedRef;
template <typename ObjectType, ESPMode::Type Mode = ESPMode::Fast>
class TWeakPtr;
template <typename ObjectType, ESPMode::Type Mode = ESPMode::Fast>
class TSharedFromThis;

template <typename To, typename From, ESPMode::Type Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& In);

namespace SharedPointerInternals
{
	struct FAccess
	{
		template <typename PointerType>
		static auto& Std(PointerType& Pointer)
		{
			return Pointer.Pointer;
		}
		template <typename PointerType>
		static const auto& Std(const PointerType& Pointer)
		{
			return Pointer.Pointer;
		}
		template <typename ObjectType, ESPMode::Type Mode>
		static TSharedRef<ObjectType, Mode> MakeRef(std::shared_ptr<ObjectType> Pointer)
		{
			return TSharedRef<ObjectType, Mode>(MoveTemp(Pointer), 0);
		}
		template <typename ObjectType, ESPMode::Type Mode>
		static TSharedPtr<ObjectType, Mode> MakePtr(std::shared_ptr<ObjectType> Pointer)
		{
			TSharedPtr<ObjectType, Mode> Result;
			Result.Pointer = MoveTemp(Pointer);
			return Result;
		}
	};
}

/** Reference-counted pointer that can be null. */
template <typename ObjectType, ESPMode::Type Mode>
class TSharedPtr
{
	friend struct SharedPointerInternals::FAccess;
	template <typename, ESPMode::Type>
	friend class TSharedPtr;

public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	explicit TSharedPtr(OtherType* InObject)
		: Pointer(InObject)
	{
	}

	template <typename OtherType, typename DeleterType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(OtherType* InObject, DeleterType&& Deleter)
		: Pointer(InObject, Forward<DeleterType>(Deleter))
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other)
		: Pointer(Other.Pointer)
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other)
		: Pointer(MoveTemp(Other.Pointer))
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other)
		: Pointer(SharedPointerInternals::FAccess::Std(Other))
	{
	}

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	FORCEINLINE ObjectType* Get() const { return Pointer.get(); }
	FORCEINLINE bool IsValid() const { return Pointer != nullptr; }
	FORCEINLINE explicit operator bool() const { return Pointer != nullptr; }
	FORCEINLINE ObjectType* operator->() const
	{
		check(IsValid());
		return Pointer.get();
	}
	template <typename T = ObjectType>
	FORCEINLINE std::enable_if_t<!std::is_void<T>::value, T&> operator*() const
	{
		check(IsValid());
		return *Pointer;
	}
	void Reset() { Pointer.reset(); }
	int32 GetSharedReferenceCount() const { return (int32)Pointer.use_count(); }
	bool IsUnique() const { return Pointer.use_count() == 1; }
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return SharedPointerInternals::FAccess::MakeRef<ObjectType, Mode>(Pointer);
	}

	template <typename OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Other) const { return Get() == Other.Get(); }
	template <typename OtherType>
	bool operator!=(const TSharedPtr<OtherType, Mode>& Other) const { return Get() != Other.Get(); }
	template <typename OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Get() == &Other.Get(); }
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	bool operator!=(std::nullptr_t) const { return IsValid(); }

private:
	std::shared_ptr<ObjectType> Pointer;
};

/** Reference-counted pointer that is never null. */
template <typename ObjectType, ESPMode::Type Mode>
class TSharedRef
{
	friend struct SharedPointerInternals::FAccess;
	template <typename, ESPMode::Type>
	friend class TSharedRef;

public:
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	explicit TSharedRef(OtherType* InObject)
		: Pointer(InObject)
	{
		check(InObject != nullptr);
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other)
		: Pointer(Other.Pointer)
	{
	}

	FORCEINLINE ObjectType& Get() const { return *Pointer; }
	FORCEINLINE ObjectType* operator->() const { return Pointer.get(); }
	FORCEINLINE ObjectType& operator*() const { return *Pointer; }
	FORCEINLINE bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return (int32)Pointer.use_count(); }
	bool IsUnique() const { return Pointer.use_count() == 1; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }

	template <typename OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return &Get() == &Other.Get(); }
	template <typename OtherType>
	bool operator!=(const TSharedRef<OtherType, Mode>& Other) const { return &Get() != &Other.Get(); }

private:
	std::shared_ptr<ObjectType> Pointer;

	TSharedRef(std::shared_ptr<ObjectType> InPointer, int)
		: Pointer(MoveTemp(InPointer))
	{
		check(Pointer != nullptr);
	}
};

/** Non-owning observer of a shared object; Pin() gives a shared pointer while the object lives. */
template <typename ObjectType, ESPMode::Type Mode>
class TWeakPtr
{
	template <typename, ESPMode::Type>
	friend class TWeakPtr;

public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared)
		: Pointer(SharedPointerInternals::FAccess::Std(Shared))
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared)
		: Pointer(SharedPointerInternals::FAccess::Std(Shared))
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value>>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other)
		: Pointer(Other.Pointer)
	{
	}

	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	TSharedPtr<ObjectType, Mode> Pin() const { return SharedPointerInternals::FAccess::MakePtr<ObjectType, Mode>(Pointer.lock()); }
	bool IsValid() const { return !Pointer.expired(); }
	void Reset() { Pointer.reset(); }
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

	bool operator==(const TWeakPtr& Other) const { return !Pointer.owner_before(Other.Pointer) && !Other.Pointer.owner_before(Pointer); }
	bool operator!=(const TWeakPtr& Other) const { return !(*this == Other); }

private:
	std::weak_ptr<ObjectType> Pointer;
};

/** Lets an object hand out shared references to itself. */
template <typename ObjectType, ESPMode::Type Mode>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	TSharedRef<ObjectType, Mode> AsShared()
	{
		return SharedPointerInternals::FAccess::MakeRef<ObjectType, Mode>(this->shared_from_this());
	}
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		return SharedPointerInternals::FAccess::MakeRef<const ObjectType, Mode>(this->shared_from_this());
	}
	TWeakPtr<ObjectType, Mode> AsWeak()
	{
		return TWeakPtr<ObjectType, Mode>(AsShared());
	}
	bool DoesSharedInstanceExist() const
	{
		return !this->weak_from_this().expired();
	}

protected:
	template <typename OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		return StaticCastSharedRef<OtherType>(ThisPtr->AsShared());
	}
};

template <typename ObjectType, ESPMode::Type Mode = ESPMode::Fast, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return SharedPointerInternals::FAccess::MakeRef<ObjectType, Mode>(std::make_shared<ObjectType>(Forward<ArgTypes>(Args)...));
}

template <typename ObjectType>
struct TRawPtrProxy
{
	ObjectType* Object;
	template <typename PointerType>
	operator TSharedPtr<PointerType>() const { return TSharedPtr<PointerType>(Object); }
	template <typename PointerType>
	operator TSharedRef<PointerType>() const { return TSharedRef<PointerType>(Object); }
	template <typename PointerType, ESPMode::Type Mode>
	operator TSharedPtr<PointerType, Mode>() const { return TSharedPtr<PointerType, Mode>(Object); }
	template <typename PointerType, ESPMode::Type Mode>
	operator TSharedRef<PointerType, Mode>() const { return TSharedRef<PointerType, Mode>(Object); }
};

template <typename ObjectType>
TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
	return TRawPtrProxy<ObjectType>{Object};
}

template <typename To, typename From, ESPMode::Type Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return SharedPointerInternals::FAccess::MakePtr<To, Mode>(std::static_pointer_cast<To>(SharedPointerInternals::FAccess::Std(In)));
}

template <typename To, typename From, ESPMode::Type Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& In)
{
	return SharedPointerInternals::FAccess::MakeRef<To, Mode>(std::static_pointer_cast<To>(SharedPointerInternals::FAccess::Std(In)));
}

template <typename To, typename From, ESPMode::Type Mode>
TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return SharedPointerInternals::FAccess::MakePtr<To, Mode>(std::const_pointer_cast<To>(SharedPointerInternals::FAccess::Std(In)));
}

template <typename To, typename From, ESPMode::Type Mode>
TSharedRef<To, Mode> ConstCastSharedRef(const TSharedRef<From, Mode>& In)
{
	return SharedPointerInternals::FAccess::MakeRef<To, Mode>(std::const_pointer_cast<To>(SharedPointerInternals::FAccess::Std(In)));
}

template <typename ObjectType, ESPMode::Type Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Pointer)
{
	return PointerHash(Pointer.Get());
}

template <typename ObjectType, ESPMode::Type Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Pointer)
{
	return PointerHash(&Pointer.Get());
}
