#pragma once

#include "CoreTypes.h"
#include "Containers/ContainersFwd.h"
#include "Templates/UnrealTemplate.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

/**
 * Contiguous, growable array of values, indexed by int32.
 * Elements are moved when the array grows, so references into it do not survive additions.
 */
template <typename InElementType, typename Allocator>
class TArray
{
public:
	typedef InElementType ElementType;
	typedef int32 SizeType;

	TArray() = default;

	TArray(std::initializer_list<ElementType> InitList)
	{
		Reserve((int32)InitList.size());
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	TArray(const ElementType* Ptr, int32 Count)
	{
		Append(Ptr, Count);
	}

	TArray(const TArray& Other)
	{
		Append(Other.GetData(), Other.Num());
	}

	TArray(TArray&& Other) noexcept
		: Data(Other.Data)
		, ArrayNum(Other.ArrayNum)
		, ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	template <typename OtherElementType, typename OtherAllocator>
	explicit TArray(const TArray<OtherElementType, OtherAllocator>& Other)
	{
		Reserve(Other.Num());
		for (const OtherElementType& Element : Other)
		{
			Emplace(Element);
		}
	}

	~TArray()
	{
		DestructRange(0, ArrayNum);
		std::free(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			Empty(Other.Num());
			Append(Other.GetData(), Other.Num());
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			DestructRange(0, ArrayNum);
			std::free(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		Empty((int32)InitList.size());
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
		return *this;
	}

	// Size and access

	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE uint32 GetTypeSize() const { return sizeof(ElementType); }
	FORCEINLINE SIZE_T GetAllocatedSize() const { return (SIZE_T)ArrayMax * sizeof(ElementType); }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	ElementType& Last(int32 IndexFromTheEnd = 0)
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	const ElementType& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	// Adding

	int32 Add(const ElementType& Item) { return Emplace(Item); }
	int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		// The argument may live inside this array, so build the element before growing.
		if (ArrayNum == ArrayMax)
		{
			ElementType Temp(Forward<ArgsType>(Args)...);
			GrowTo(ArrayNum + 1);
			new (Data + ArrayNum) ElementType(MoveTemp(Temp));
		}
		else
		{
			new (Data + ArrayNum) ElementType(Forward<ArgsType>(Args)...);
		}
		return ArrayNum++;
	}

	template <typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// Index first: growing moves the elements, so Data must be read after the element exists.
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}

	int32 AddUnique(const ElementType& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}

	int32 AddUnique(ElementType&& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(MoveTemp(Item));
	}

	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = ArrayNum;
		GrowTo(ArrayNum + Count);
		for (int32 i = 0; i < Count; ++i)
		{
			new (Data + ArrayNum + i) ElementType();
		}
		ArrayNum += Count;
		return Index;
	}

	ElementType& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted(1);
		return Data[Index];
	}

	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = ArrayNum;
		GrowTo(ArrayNum + Count);
		std::memset((void*)(Data + ArrayNum), 0, sizeof(ElementType) * Count);
		if constexpr (!std::is_trivially_default_constructible<ElementType>::value)
		{
			for (int32 i = 0; i < Count; ++i)
			{
				new (Data + ArrayNum + i) ElementType();
			}
		}
		ArrayNum += Count;
		return Index;
	}

	ElementType& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed(1);
		return Data[Index];
	}

	/** Space for Count elements that the caller constructs; only for trivially constructible types. */
	int32 AddUninitialized(int32 Count = 1)
	{
		return AddZeroed(Count);
	}

	int32 Insert(const ElementType& Item, int32 Index)
	{
		return InsertImpl(Index, Item);
	}

	int32 Insert(ElementType&& Item, int32 Index)
	{
		return InsertImpl(Index, MoveTemp(Item));
	}

	int32 Insert(const TArray& Items, int32 Index)
	{
		TArray Copy(Items);
		for (int32 i = 0; i < Copy.Num(); ++i)
		{
			InsertImpl(Index + i, MoveTemp(Copy[i]));
		}
		return Index;
	}

	int32 Insert(std::initializer_list<ElementType> Items, int32 Index)
	{
		int32 i = 0;
		for (const ElementType& Item : Items)
		{
			InsertImpl(Index + i++, Item);
		}
		return Index;
	}

	template <typename... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		InsertImpl(Index, ElementType(Forward<ArgsType>(Args)...));
	}

	int32 InsertDefaulted(int32 Index, int32 Count = 1)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			InsertImpl(Index, ElementType());
		}
		return Index;
	}

	int32 InsertZeroed(int32 Index, int32 Count = 1)
	{
		return InsertDefaulted(Index, Count);
	}

	void Append(const ElementType* Ptr, int32 Count)
	{
		if (Count <= 0)
		{
			return;
		}
		// The source may be this array's own storage.
		if (Ptr >= Data && Ptr < Data + ArrayNum)
		{
			TArray Copy(Ptr, Count);
			Append(MoveTemp(Copy));
			return;
		}
		GrowTo(ArrayNum + Count);
		for (int32 i = 0; i < Count; ++i)
		{
			new (Data + ArrayNum + i) ElementType(Ptr[i]);
		}
		ArrayNum += Count;
	}

	void Append(const TArray& Other)
	{
		Append(Other.GetData(), Other.Num());
	}

	void Append(TArray&& Other)
	{
		if (ArrayNum == 0)
		{
			*this = MoveTemp(Other);
			return;
		}
		GrowTo(ArrayNum + Other.Num());
		for (int32 i = 0; i < Other.Num(); ++i)
		{
			new (Data + ArrayNum + i) ElementType(MoveTemp(Other.Data[i]));
		}
		ArrayNum += Other.Num();
		Other.Empty();
	}

	template <typename OtherElementType, typename OtherAllocator>
	void Append(const TArray<OtherElementType, OtherAllocator>& Other)
	{
		Reserve(ArrayNum + Other.Num());
		for (const OtherElementType& Element : Other)
		{
			Emplace(Element);
		}
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	void Init(const ElementType& Element, int32 Count)
	{
		// Constructed in place in one pass: pixel buffers of millions of elements are made this way.
		Empty(Count);
		for (int32 i = 0; i < Count; ++i)
		{
			new (Data + i) ElementType(Element);
		}
		ArrayNum = Count > 0 ? Count : 0;
	}

	// Removing

	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count <= 0)
		{
			return;
		}
		RangeCheck(Index);
		RangeCheck(Index + Count - 1);
		for (int32 i = Index; i + Count < ArrayNum; ++i)
		{
			Data[i] = MoveTemp(Data[i + Count]);
		}
		DestructRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
	}

	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			RangeCheck(Index);
			if (Index != ArrayNum - 1)
			{
				Data[Index] = MoveTemp(Data[ArrayNum - 1]);
			}
			DestructRange(ArrayNum - 1, ArrayNum);
			--ArrayNum;
		}
	}

	int32 Remove(const ElementType& Item)
	{
		// Copy first: the item may be an element of this array.
		const ElementType ItemCopy = Item;
		return RemoveAll([&ItemCopy](const ElementType& Element) { return Element == ItemCopy; });
	}

	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	int32 RemoveSwap(const ElementType& Item)
	{
		return Remove(Item);
	}

	int32 RemoveSingleSwap(const ElementType& Item)
	{
		return RemoveSingle(Item);
	}

	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < ArrayNum; ++ReadIndex)
		{
			if (!Predicate(Data[ReadIndex]))
			{
				if (WriteIndex != ReadIndex)
				{
					Data[WriteIndex] = MoveTemp(Data[ReadIndex]);
				}
				++WriteIndex;
			}
		}
		const int32 Removed = ArrayNum - WriteIndex;
		DestructRange(WriteIndex, ArrayNum);
		ArrayNum = WriteIndex;
		return Removed;
	}

	template <typename PredicateType>
	int32 RemoveAllSwap(const PredicateType& Predicate, bool bAllowShrinking = true)
	{
		return RemoveAll(Predicate);
	}

	ElementType Pop(bool bAllowShrinking = true)
	{
		RangeCheck(0);
		ElementType Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1);
		return Result;
	}

	void Empty(int32 Slack = 0)
	{
		DestructRange(0, ArrayNum);
		ArrayNum = 0;
		if (Slack > ArrayMax)
		{
			GrowTo(Slack);
		}
	}

	void Reset(int32 NewSize = 0)
	{
		Empty(NewSize);
	}

	void Reserve(int32 Number)
	{
		if (Number > ArrayMax)
		{
			GrowTo(Number);
		}
	}

	void Shrink()
	{
	}

	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum);
		}
	}

	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum);
		}
	}

	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		SetNumZeroed(NewNum);
	}

	// Searching

	int32 Find(const ElementType& Item) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Data[i] == Item)
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	int32 FindLast(const ElementType& Item) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
		{
			if (Data[i] == Item)
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Data[i] == Key)
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Predicate(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	int32 FindLastByPredicate(PredicateType Predicate) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
		{
			if (Predicate(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}

	template <typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	ElementType* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	const ElementType* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename PredicateType>
	TArray FilterByPredicate(PredicateType Predicate) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Predicate(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (Data[i] == Item)
			{
				return true;
			}
		}
		return false;
	}

	template <typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	// Ordering

	void Sort()
	{
		Sort(TLess<>());
	}

	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		SortImpl(Predicate, false);
	}

	void StableSort()
	{
		StableSort(TLess<>());
	}

	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		SortImpl(Predicate, true);
	}

	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		RangeCheck(FirstIndex);
		RangeCheck(SecondIndex);
		if (FirstIndex != SecondIndex)
		{
			::Swap(Data[FirstIndex], Data[SecondIndex]);
		}
	}

	void SwapMemory(int32 FirstIndex, int32 SecondIndex)
	{
		Swap(FirstIndex, SecondIndex);
	}

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			if (!(Data[i] == Other.Data[i]))
			{
				return false;
			}
		}
		return true;
	}

	bool operator!=(const TArray& Other) const
	{
		return !(*this == Other);
	}

	// Iteration

	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

	/** Index-based iterator with removal of the current element, as the engine offers. */
	template <typename ArrayType, typename RefType>
	class TIndexedIterator
	{
	public:
		TIndexedIterator(ArrayType& InArray, int32 StartIndex = 0)
			: Array(InArray)
			, Index(StartIndex)
		{
		}
		TIndexedIterator& operator++()
		{
			++Index;
			return *this;
		}
		explicit operator bool() const { return Array.IsValidIndex(Index); }
		RefType operator*() const { return Array[Index]; }
		auto operator->() const { return &Array[Index]; }
		int32 GetIndex() const { return Index; }
		void Reset() { Index = 0; }
		void RemoveCurrent()
		{
			Array.RemoveAt(Index);
			--Index;
		}

	private:
		ArrayType& Array;
		int32 Index;
	};

	typedef TIndexedIterator<TArray, ElementType&> TIterator;
	typedef TIndexedIterator<const TArray, const ElementType&> TConstIterator;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	ElementType* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;

	FORCEINLINE void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < ArrayNum, TEXT("Array index out of bounds: %i from an array of size %i"), Index, ArrayNum);
	}

	void DestructRange(int32 From, int32 To)
	{
		if constexpr (!std::is_trivially_destructible<ElementType>::value)
		{
			for (int32 i = From; i < To; ++i)
			{
				Data[i].~ElementType();
			}
		}
	}

	void GrowTo(int32 Needed)
	{
		if (Needed <= ArrayMax)
		{
			return;
		}
		int32 NewMax = ArrayMax < 4 ? 4 : ArrayMax + ArrayMax / 2;
		if (NewMax < Needed)
		{
			NewMax = Needed;
		}
		ElementType* NewData = static_cast<ElementType*>(std::malloc(sizeof(ElementType) * (SIZE_T)NewMax));
		check(NewData != nullptr);
		for (int32 i = 0; i < ArrayNum; ++i)
		{
			new (NewData + i) ElementType(MoveTemp(Data[i]));
		}
		DestructRange(0, ArrayNum);
		std::free(Data);
		Data = NewData;
		ArrayMax = NewMax;
	}

	template <typename ArgType>
	int32 InsertImpl(int32 Index, ArgType&& Item)
	{
		checkf(Index >= 0 && Index <= ArrayNum, TEXT("Array insert index out of bounds: %i into an array of size %i"), Index, ArrayNum);
		ElementType Temp(Forward<ArgType>(Item));
		GrowTo(ArrayNum + 1);
		if (Index == ArrayNum)
		{
			new (Data + ArrayNum) ElementType(MoveTemp(Temp));
		}
		else
		{
			new (Data + ArrayNum) ElementType(MoveTemp(Data[ArrayNum - 1]));
			for (int32 i = ArrayNum - 1; i > Index; --i)
			{
				Data[i] = MoveTemp(Data[i - 1]);
			}
			Data[Index] = MoveTemp(Temp);
		}
		++ArrayNum;
		return Index;
	}

	template <typename PredicateType>
	void SortImpl(const PredicateType& Predicate, bool bStable)
	{
		// Pointers are compared by what they point at, as the engine does, whenever the predicate takes that type.
		// The pointee type is named without dereferencing an element, so arrays of values compile as well.
		typedef std::add_lvalue_reference_t<std::remove_pointer_t<ElementType>> PointeeRef;
		constexpr bool bDereference = std::is_pointer<ElementType>::value && std::is_invocable<const PredicateType&, PointeeRef, PointeeRef>::value;
		auto Compare = [&Predicate](const ElementType& A, const ElementType& B)
		{
			if constexpr (bDereference)
			{
				return Predicate(*A, *B);
			}
			else
			{
				return Predicate(A, B);
			}
		};
		if (bStable)
		{
			std::stable_sort(Data, Data + ArrayNum, Compare);
		}
		else
		{
			std::sort(Data, Data + ArrayNum, Compare);
		}
	}
};

template <typename T>
struct TIsTArray
{
	enum { Value = false };
};

template <typename T, typename A>
struct TIsTArray<TArray<T, A>>
{
	enum { Value = true };
};

template <typename T, typename A>
FORCEINLINE int32 GetNum(const TArray<T, A>& Array)
{
	return Array.Num();
}

/** Fixed-capacity arrays of the engine map onto the plain array here. */
template <uint32 NumInlineElements>
class TInlineAllocator
{
};

template <typename T, uint32 N>
using TInlineArray = TArray<T>;
