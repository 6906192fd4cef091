#pragma once

#include "HAL/Platform.h"
#include <type_traits>

FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

FORCEINLINE uint32 PointerHash(const void* Key, uint32 C = 0)
{
	const UPTRINT PtrInt = reinterpret_cast<UPTRINT>(Key) >> 4;
	return HashCombine((uint32)PtrInt ^ (uint32)(PtrInt >> 32), C);
}

template <typename ScalarType>
FORCEINLINE std::enable_if_t<std::is_integral<ScalarType>::value || std::is_enum<ScalarType>::value, uint32> GetTypeHash(ScalarType Value)
{
	const uint64 Wide = (uint64)Value;
	return (uint32)Wide ^ (uint32)(Wide >> 32) * 23;
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	uint32 Bits;
	static_assert(sizeof(Bits) == sizeof(Value), "");
	__builtin_memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	uint64 Bits;
	__builtin_memcpy(&Bits, &Value, sizeof(Bits));
	return (uint32)Bits ^ (uint32)(Bits >> 32);
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
