#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainersFwd.h"
#include "Misc/AssertionMacros.h"
#include <type_traits>

/** A view of elements stored elsewhere (an array, a C array): a pointer and a count, never owning them. */
template <typename InElementType>
class TArrayView
{
public:
	typedef InElementType ElementType;

	TArrayView() = default;

	TArrayView(ElementType* InData, int32 InNum)
		: DataPtr(InData)
		, ArrayNum(InNum)
	{
		check(ArrayNum >= 0);
	}

	template <typename OtherElementType, typename Allocator, typename = std::enable_if_t<std::is_convertible<OtherElementType*, ElementType*>::value>>
	TArrayView(TArray<OtherElementType, Allocator>& Other)
		: DataPtr(Other.GetData())
		, ArrayNum(Other.Num())
	{
	}

	template <typename OtherElementType, typename Allocator, typename = std::enable_if_t<std::is_convertible<const OtherElementType*, ElementType*>::value>>
	TArrayView(const TArray<OtherElementType, Allocator>& Other)
		: DataPtr(Other.GetData())
		, ArrayNum(Other.Num())
	{
	}

	template <typename OtherElementType, typename = std::enable_if_t<std::is_convertible<OtherElementType*, ElementType*>::value>>
	TArrayView(const TArrayView<OtherElementType>& Other)
		: DataPtr(Other.GetData())
		, ArrayNum(Other.Num())
	{
	}

	template <int32 N>
	TArrayView(ElementType (&InArray)[N])
		: DataPtr(InArray)
		, ArrayNum(N)
	{
	}

	ElementType* GetData() const { return DataPtr; }
	int32 Num() const { return ArrayNum; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

	ElementType& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return DataPtr[Index];
	}
	ElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }

	TArrayView Slice(int32 Index, int32 InNum) const
	{
		check(InNum >= 0 && Index >= 0 && Index + InNum <= ArrayNum);
		return TArrayView(DataPtr + Index, InNum);
	}

	template <typename ComparisonType>
	int32 Find(const ComparisonType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (DataPtr[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		return Find(Item) != INDEX_NONE;
	}

	ElementType* begin() const { return DataPtr; }
	ElementType* end() const { return DataPtr + ArrayNum; }

private:
	ElementType* DataPtr = nullptr;
	int32 ArrayNum = 0;
};

template <typename ElementType>
TArrayView<ElementType> MakeArrayView(ElementType* Pointer, int32 Size)
{
	return TArrayView<ElementType>(Pointer, Size);
}

template <typename ElementType, typename Allocator>
TArrayView<ElementType> MakeArrayView(TArray<ElementType, Allocator>& Other)
{
	return TArrayView<ElementType>(Other);
}

template <typename ElementType, typename Allocator>
TArrayView<const ElementType> MakeArrayView(const TArray<ElementType, Allocator>& Other)
{
	return TArrayView<const ElementType>(Other);
}
