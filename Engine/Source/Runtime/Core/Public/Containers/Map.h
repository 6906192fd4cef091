#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"

namespace MapDetail
{
	struct FPairKey
	{
		template <typename PairType>
		static const auto& Get(const PairType& Pair)
		{
			return Pair.Key;
		}
	};
}

/**
 * Map from unique keys to values. Iteration follows insertion order, and FString keys match regardless of case,
 * as the engine's map does with its case-insensitive string hash and equality.
 */
template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;

	TMap() = default;
	TMap(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Pair : InitList)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.Num() == 0; }

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value)
	{
		KeyType KeyCopy(Forward<K>(Key));
		const int32 Existing = Index.Find(Pairs, KeyCopy);
		if (Existing != INDEX_NONE)
		{
			Pairs[Existing].Value = ValueType(Forward<V>(Value));
			return Pairs[Existing].Value;
		}
		Pairs.Emplace(MoveTemp(KeyCopy), Forward<V>(Value));
		Index.Added(Pairs);
		return Pairs.Last().Value;
	}

	template <typename K>
	ValueType& Emplace(K&& Key)
	{
		return Emplace(Forward<K>(Key), ValueType());
	}

	ValueType& FindOrAdd(const KeyType& Key)
	{
		const int32 Existing = Index.Find(Pairs, Key);
		if (Existing != INDEX_NONE)
		{
			return Pairs[Existing].Value;
		}
		return Emplace(Key, ValueType());
	}

	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Value)
	{
		const int32 Existing = Index.Find(Pairs, Key);
		if (Existing != INDEX_NONE)
		{
			return Pairs[Existing].Value;
		}
		return Emplace(Key, Value);
	}

	ValueType* Find(const KeyType& Key)
	{
		const int32 Existing = Index.Find(Pairs, Key);
		return Existing == INDEX_NONE ? nullptr : &Pairs[Existing].Value;
	}

	const ValueType* Find(const KeyType& Key) const
	{
		const int32 Existing = Index.Find(Pairs, Key);
		return Existing == INDEX_NONE ? nullptr : &Pairs[Existing].Value;
	}

	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}

	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}

	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}

	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(const KeyType& Key) const
	{
		return Index.Find(Pairs, Key) != INDEX_NONE;
	}

	int32 Remove(const KeyType& Key)
	{
		const int32 Existing = Index.Find(Pairs, Key);
		if (Existing == INDEX_NONE)
		{
			return 0;
		}
		Pairs.RemoveAt(Existing);
		Index.Rebuild(Pairs);
		return 1;
	}

	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		ValueType* Value = Find(Key);
		if (!Value)
		{
			return false;
		}
		OutRemovedValue = MoveTemp(*Value);
		Remove(Key);
		return true;
	}

	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType Result = MoveTemp(FindChecked(Key));
		Remove(Key);
		return Result;
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Pairs.Empty(ExpectedNumElements);
		Index.Reset();
	}

	void Reset()
	{
		Empty();
	}

	void Reserve(int32 Number)
	{
		Pairs.Reserve(Number);
	}

	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	void GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		GetKeys(OutArray);
	}

	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	template <typename PredicateType>
	TMap FilterByPredicate(PredicateType Predicate) const
	{
		TMap Result;
		for (const ElementType& Pair : Pairs)
		{
			if (Predicate(Pair))
			{
				Result.Add(Pair.Key, Pair.Value);
			}
		}
		return Result;
	}

	template <typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
		Index.Rebuild(Pairs);
	}

	template <typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
		Index.Rebuild(Pairs);
	}

	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	bool operator==(const TMap& Other) const { return OrderIndependentCompareEqual(Other); }
	bool operator!=(const TMap& Other) const { return !(*this == Other); }

	ElementType* begin() { return Pairs.begin(); }
	ElementType* end() { return Pairs.end(); }
	const ElementType* begin() const { return Pairs.begin(); }
	const ElementType* end() const { return Pairs.end(); }

	/** Iterator with Key(), Value() and removal of the current pair. */
	template <bool bConst>
	class TBaseIterator
	{
		typedef std::conditional_t<bConst, const TMap, TMap> MapType;
		typedef std::conditional_t<bConst, const ElementType, ElementType> PairType;

	public:
		explicit TBaseIterator(MapType& InMap)
			: Map(InMap)
		{
		}
		TBaseIterator& operator++()
		{
			++Position;
			return *this;
		}
		explicit operator bool() const { return Position < Map.Pairs.Num(); }
		PairType& operator*() const { return Map.Pairs[Position]; }
		PairType* operator->() const { return &Map.Pairs[Position]; }
		const KeyType& Key() const { return Map.Pairs[Position].Key; }
		auto& Value() const { return Map.Pairs[Position].Value; }
		void RemoveCurrent()
		{
			static_assert(!bConst, "Cannot remove through a const iterator");
			const_cast<TMap&>(Map).Pairs.RemoveAt(Position);
			const_cast<TMap&>(Map).Index.Rebuild(Map.Pairs);
			--Position;
		}

	private:
		MapType& Map;
		int32 Position = 0;
	};

	typedef TBaseIterator<false> TIterator;
	typedef TBaseIterator<true> TConstIterator;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	TArray<ElementType> Pairs;
	SetDetail::THashIndex<ElementType, MapDetail::FPairKey> Index;
};

template <typename KeyType, typename ValueType, typename SetAllocator = void, typename KeyFuncs = void>
using TSortedMap = TMap<KeyType, ValueType, SetAllocator, KeyFuncs>;
