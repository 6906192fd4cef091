#pragma once

#include "CoreMinimal.h"

/**
 * An array that owns its elements through pointers, so an element never moves when the array grows: references to
 * elements stay valid until the element is removed. Iterating yields the elements themselves.
 */
template <typename T>
class TIndirectArray
{
public:
	TIndirectArray() = default;
	TIndirectArray(const TIndirectArray&) = delete;
	TIndirectArray& operator=(const TIndirectArray&) = delete;
	~TIndirectArray() { Empty(); }

	int32 Num() const { return Pointers.Num(); }
	bool IsValidIndex(int32 Index) const { return Pointers.IsValidIndex(Index); }
	T& operator[](int32 Index) { return *Pointers[Index]; }
	const T& operator[](int32 Index) const { return *Pointers[Index]; }
	T& Last() { return *Pointers.Last(); }

	/** Takes ownership of Item; returns its index. */
	int32 Add(T* Item) { return Pointers.Add(Item); }
	void RemoveAt(int32 Index)
	{
		delete Pointers[Index];
		Pointers.RemoveAt(Index);
	}
	void Empty()
	{
		for (T* Item : Pointers)
		{
			delete Item;
		}
		Pointers.Empty();
	}

	template <typename ElementType, typename PointerIterator>
	class TIterator
	{
	public:
		explicit TIterator(PointerIterator InIt)
			: It(InIt)
		{
		}
		ElementType& operator*() const { return **It; }
		ElementType* operator->() const { return *It; }
		TIterator& operator++()
		{
			++It;
			return *this;
		}
		bool operator!=(const TIterator& Other) const { return It != Other.It; }
		bool operator==(const TIterator& Other) const { return It == Other.It; }

	private:
		PointerIterator It;
	};

	auto begin() { return TIterator<T, decltype(Pointers.begin())>(Pointers.begin()); }
	auto end() { return TIterator<T, decltype(Pointers.end())>(Pointers.end()); }
	auto begin() const { return TIterator<const T, decltype(Pointers.begin())>(Pointers.begin()); }
	auto end() const { return TIterator<const T, decltype(Pointers.end())>(Pointers.end()); }

private:
	TArray<T*> Pointers;
};
