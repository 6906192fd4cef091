#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <memory>

/** What a TUniquePtr does with its object by default: deletes it. */
template <typename T>
struct TDefaultDelete
{
	TDefaultDelete() = default;
	template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TDefaultDelete(const TDefaultDelete<U>&)
	{
	}
	void operator()(T* Ptr) const { delete Ptr; }
};

/** Single-owner pointer; the object is given to Deleter (deleted by default) with the pointer. */
template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr
{
	template <typename U, typename OtherDeleter>
	friend class TUniquePtr;

public:
	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr)
		: Pointer(InPtr)
	{
	}
	TUniquePtr(T* InPtr, Deleter&& InDeleter)
		: Pointer(InPtr, MoveTemp(InDeleter))
	{
	}
	TUniquePtr(T* InPtr, const Deleter& InDeleter)
		: Pointer(InPtr, InDeleter)
	{
	}
	template <typename U, typename OtherDeleter, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TUniquePtr(TUniquePtr<U, OtherDeleter>&& Other)
		: Pointer(MoveTemp(Other.Pointer))
	{
	}
	TUniquePtr(TUniquePtr&&) noexcept = default;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
	template <typename U, typename OtherDeleter, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
	TUniquePtr& operator=(TUniquePtr<U, OtherDeleter>&& Other)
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
	Deleter& GetDeleter() { return Pointer.get_deleter(); }
	const Deleter& GetDeleter() const { return Pointer.get_deleter(); }

private:
	std::unique_ptr<T, Deleter> Pointer;
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}
