#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <tuple>

/** A fixed set of values of different types, reached with Get<Index>(). */
template <typename... Types>
struct TTuple
{
	std::tuple<Types...> Values;

	TTuple() = default;
	template <typename... ArgTypes, typename = std::enable_if_t<sizeof...(ArgTypes) == sizeof...(Types) && (sizeof...(Types) > 0)>>
	TTuple(ArgTypes&&... Args)
		: Values(Forward<ArgTypes>(Args)...)
	{
	}

	template <int32 Index>
	auto& Get() { return std::get<Index>(Values); }
	template <int32 Index>
	const auto& Get() const { return std::get<Index>(Values); }

	template <typename FuncType>
	decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return std::apply(Forward<FuncType>(Func), Values);
	}

	bool operator==(const TTuple& Other) const { return Values == Other.Values; }
	bool operator!=(const TTuple& Other) const { return Values != Other.Values; }
	bool operator<(const TTuple& Other) const { return Values < Other.Values; }
};

template <typename... Types>
TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(Forward<Types>(Args)...);
}

/** Key and value of a map entry. */
template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue)
		: Key(Forward<K>(InKey))
		, Value(Forward<V>(InValue))
	{
	}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
	bool operator<(const TPair& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }

	template <int32 Index>
	auto& Get()
	{
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
};

template <typename KeyType, typename ValueType>
FORCEINLINE uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}
