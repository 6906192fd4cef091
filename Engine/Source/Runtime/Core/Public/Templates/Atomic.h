#pragma once

#include "CoreTypes.h"
#include <atomic>
#include <type_traits>

enum class EMemoryOrder
{
	/** No ordering with respect to other memory operations; only the value itself is atomic. */
	Relaxed,
	SequentiallyConsistent
};

namespace AtomicPrivate
{
	FORCEINLINE constexpr std::memory_order ToStd(EMemoryOrder Order)
	{
		return Order == EMemoryOrder::Relaxed ? std::memory_order_relaxed : std::memory_order_seq_cst;
	}
}

/**
 * A value that several threads may read and change at once without a lock. Arithmetic and bitwise operators
 * exist for integral types (and + / - for pointers); the compound operators return the new value, the
 * *Exchange functions the old one.
 */
template <typename T>
class TAtomic
{
	static_assert(std::is_trivially_copyable<T>::value, "TAtomic needs a trivially copyable type");

public:
	typedef T ElementType;

	constexpr TAtomic()
		: Value()
	{
	}
	constexpr TAtomic(T InValue)
		: Value(InValue)
	{
	}
	TAtomic(const TAtomic&) = delete;
	TAtomic& operator=(const TAtomic&) = delete;

	FORCEINLINE operator T() const { return Value.load(); }
	FORCEINLINE T Load(EMemoryOrder Order = EMemoryOrder::SequentiallyConsistent) const { return Value.load(AtomicPrivate::ToStd(Order)); }
	FORCEINLINE void Store(T NewValue, EMemoryOrder Order = EMemoryOrder::SequentiallyConsistent) { Value.store(NewValue, AtomicPrivate::ToStd(Order)); }
	FORCEINLINE T operator=(T NewValue)
	{
		Value.store(NewValue);
		return NewValue;
	}
	/** Sets the new value and returns the old one. */
	FORCEINLINE T Exchange(T NewValue) { return Value.exchange(NewValue); }
	/**
	 * Sets Desired when the value equals Expected and returns true; otherwise puts the current value into
	 * Expected and returns false.
	 */
	FORCEINLINE bool CompareExchange(T& Expected, T Desired) { return Value.compare_exchange_strong(Expected, Desired); }

	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator++() { return AddExchange(1) + 1; }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator++(int) { return AddExchange(1); }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator--() { return SubExchange(1) - 1; }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator--(int) { return SubExchange(1); }
	template <typename DiffType, typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator+=(DiffType Amount) { return AddExchange(Amount) + Amount; }
	template <typename DiffType, typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T operator-=(DiffType Amount) { return SubExchange(Amount) - Amount; }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T operator&=(T Bits) { return Value.fetch_and(Bits) & Bits; }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T operator|=(T Bits) { return Value.fetch_or(Bits) | Bits; }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T operator^=(T Bits) { return Value.fetch_xor(Bits) ^ Bits; }

	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T IncrementExchange() { return AddExchange(1); }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T DecrementExchange() { return SubExchange(1); }
	template <typename DiffType, typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T AddExchange(DiffType Amount) { return Value.fetch_add(Amount); }
	template <typename DiffType, typename U = T, typename = std::enable_if_t<std::is_integral<U>::value || std::is_pointer<U>::value>>
	FORCEINLINE T SubExchange(DiffType Amount) { return Value.fetch_sub(Amount); }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T AndExchange(T Bits) { return Value.fetch_and(Bits); }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T OrExchange(T Bits) { return Value.fetch_or(Bits); }
	template <typename U = T, typename = std::enable_if_t<std::is_integral<U>::value>>
	FORCEINLINE T XorExchange(T Bits) { return Value.fetch_xor(Bits); }

private:
	std::atomic<T> Value;
};
