#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <memory>

/** Single-owner pointer; the object is deleted with the pointer. */
template <typename T>
class TUniquePtr
{
	template <typename U>
	friend class TUniquePtr;

public:
	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr)
		: Pointer(InPtr)
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TUniquePtr(TUniquePtr<U>&& Other)
		: Pointer(MoveTemp(Other.Pointer))
	{
	}
	TUniquePtr(TUniquePtr&&) noexcept = default;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
	template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TUniquePtr& operator=(TUniquePtr<U>&& Other)
	{
		Pointer = MoveTemp(Other.Pointer);
		return *this;
	}
	TUniquePtr& operator=(std::nullptr_t)
	{
		Pointer.reset();
		return *this;
	}

	T* Get() const { return Pointer.get(); }
	bool IsValid() const { return Pointer != nullptr; }
	explicit operator bool() const { return Pointer != nullptr; }
	T* operator->() const { return Pointer.get(); }
	T& operator*() const { return *Pointer; }
	T* Release() { return Pointer.release(); }
	void Reset(T* InPtr = nullptr) { Pointer.reset(InPtr); }
	bool operator==(std::nullptr_t) const { return !Pointer; }
	bool operator!=(std::nullptr_t) const { return !!Pointer; }

private:
	std::unique_ptr<T> Pointer;
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}
