#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"

namespace SetDetail
{
	/**
	 * Hash index over a dense array: buckets of element indices. Elements stay in insertion order;
	 * a removal closes the gap and rebuilds the index, which suits the small collections the engine keeps.
	 */
	template <typename ElementType, typename KeyOfType>
	class THashIndex
	{
	public:
		void Rebuild(const TArray<ElementType>& Elements)
		{
			int32 BucketCount = 8;
			while (BucketCount < Elements.Num() * 2)
			{
				BucketCount *= 2;
			}
			Buckets.Init(INDEX_NONE, BucketCount);
			Next.Init(INDEX_NONE, Elements.Num());
			for (int32 i = 0; i < Elements.Num(); ++i)
			{
				Link(Elements, i);
			}
		}

		void Added(const TArray<ElementType>& Elements)
		{
			if (Buckets.Num() < Elements.Num() * 2 || Buckets.Num() == 0)
			{
				Rebuild(Elements);
				return;
			}
			Next.Add(INDEX_NONE);
			Link(Elements, Elements.Num() - 1);
		}

		template <typename KeyType>
		int32 Find(const TArray<ElementType>& Elements, const KeyType& Key) const
		{
			if (Buckets.Num() == 0)
			{
				return INDEX_NONE;
			}
			for (int32 Index = Buckets[GetTypeHash(Key) & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = Next[Index])
			{
				if (KeyOfType::Get(Elements[Index]) == Key)
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}

		void Reset()
		{
			Buckets.Reset();
			Next.Reset();
		}

	private:
		TArray<int32> Buckets;
		TArray<int32> Next;

		void Link(const TArray<ElementType>& Elements, int32 Index)
		{
			const int32 Bucket = GetTypeHash(KeyOfType::Get(Elements[Index])) & (Buckets.Num() - 1);
			Next[Index] = Buckets[Bucket];
			Buckets[Bucket] = Index;
		}
	};

	struct FIdentityKey
	{
		template <typename T>
		static const T& Get(const T& Element)
		{
			return Element;
		}
	};
}

/** Unordered collection of unique values; iteration follows insertion order. */
template <typename InElementType, typename KeyFuncs, typename Allocator>
class TSet
{
public:
	typedef InElementType ElementType;

	TSet() = default;
	TSet(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}
	explicit TSet(const TArray<ElementType>& Array)
	{
		Append(Array);
	}


	int32 Num() const { return Elements.Num(); }
	bool IsEmpty() const { return Elements.Num() == 0; }

	ElementType* Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}

	ElementType* Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}

	template <typename ArgType>
	ElementType* Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		ElementType Element(Forward<ArgType>(Arg));
		const int32 Existing = Index.Find(Elements, Element);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			// The engine replaces the stored element with the new one.
			Elements[Existing] = MoveTemp(Element);
			return &Elements[Existing];
		}
		Elements.Add(MoveTemp(Element));
		Index.Added(Elements);
		return &Elements.Last();
	}

	template <typename RangeType>
	void Append(const RangeType& Range)
	{
		for (const auto& Element : Range)
		{
			Add(Element);
		}
	}

	int32 Remove(const ElementType& Element)
	{
		const int32 Found = Index.Find(Elements, Element);
		if (Found == INDEX_NONE)
		{
			return 0;
		}
		Elements.RemoveAt(Found);
		Index.Rebuild(Elements);
		return 1;
	}

	bool Contains(const ElementType& Element) const
	{
		return Index.Find(Elements, Element) != INDEX_NONE;
	}

	ElementType* Find(const ElementType& Element)
	{
		const int32 Found = Index.Find(Elements, Element);
		return Found == INDEX_NONE ? nullptr : &Elements[Found];
	}

	const ElementType* Find(const ElementType& Element) const
	{
		const int32 Found = Index.Find(Elements, Element);
		return Found == INDEX_NONE ? nullptr : &Elements[Found];
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Elements.Empty(ExpectedNumElements);
		Index.Reset();
	}

	void Reset()
	{
		Empty();
	}

	void Reserve(int32 Number)
	{
		Elements.Reserve(Number);
	}

	TArray<ElementType> Array() const
	{
		return Elements;
	}

	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : Elements)
		{
			if (Other.Contains(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	TSet Union(const TSet& Other) const
	{
		TSet Result = *this;
		Result.Append(Other);
		return Result;
	}

	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : Elements)
		{
			if (!Other.Contains(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(Element))
			{
				return false;
			}
		}
		return true;
	}

	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		Elements.Sort(Predicate);
		Index.Rebuild(Elements);
	}

	const ElementType* begin() const { return Elements.begin(); }
	const ElementType* end() const { return Elements.end(); }
	ElementType* begin() { return Elements.begin(); }
	ElementType* end() { return Elements.end(); }

	/** Iterator that can remove the element it stands on. */
	class TIterator
	{
	public:
		explicit TIterator(TSet& InSet)
			: Set(InSet)
		{
		}
		TIterator& operator++()
		{
			++Position;
			return *this;
		}
		explicit operator bool() const { return Position < Set.Elements.Num(); }
		ElementType& operator*() const { return Set.Elements[Position]; }
		ElementType* operator->() const { return &Set.Elements[Position]; }
		void RemoveCurrent()
		{
			Set.Elements.RemoveAt(Position);
			Set.Index.Rebuild(Set.Elements);
			--Position;
		}

	private:
		TSet& Set;
		int32 Position = 0;
	};

	TIterator CreateIterator() { return TIterator(*this); }

	bool operator==(const TSet& Other) const
	{
		return Num() == Other.Num() && Includes(Other);
	}

private:
	TArray<ElementType> Elements;
	SetDetail::THashIndex<ElementType, SetDetail::FIdentityKey> Index;
};
