/*
 * Gives the engine's numeric limits through a template over std::numeric_limits, plus fixed-width
 * MIN_ and MAX_ macros for the sized integers, float and double.
 */
#pragma once

#include "CoreTypes.h"
#include <limits>

/** The engine's numeric limits: Lowest, Min (smallest positive for floating point), Max. */
template <typename NumericType>
struct TNumericLimits
{
	typedef NumericType NumericType_t;

	/* Min depends on the kind of type. For an integer it gives the most negative value, but for
	   floating point it gives the smallest positive normal value: Min<int32>() is -2147483648,
	   while Min<float>() is about 1.18e-38. Use Lowest for the most negative float. */
	static constexpr NumericType Min() { return std::numeric_limits<NumericType>::is_integer ? std::numeric_limits<NumericType>::lowest() : std::numeric_limits<NumericType>::min(); }
	static constexpr NumericType Max() { return std::numeric_limits<NumericType>::max(); }
	static constexpr NumericType Lowest() { return std::numeric_limits<NumericType>::lowest(); }
};

/* A const type inherits the limits of its plain type, so TNumericLimits<const int32> matches
   TNumericLimits<int32>. */
template <typename NumericType>
struct TNumericLimits<const NumericType> : TNumericLimits<NumericType>
{
};

#define MIN_uint8 ((uint8)0x00)
#define MIN_uint16 ((uint16)0x0000)
#define MIN_uint32 ((uint32)0x00000000)
#define MIN_uint64 ((uint64)0x0000000000000000)
#define MIN_int8 ((int8)-128)
#define MIN_int16 ((int16)-32768)
/* The hex literal has only the sign bit set, and casting it to int32 gives the most negative
   value. */
#define MIN_int32 ((int32)0x80000000)
#define MIN_int64 ((int64)0x8000000000000000)

#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_uint64 ((uint64)0xffffffffffffffff)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MAX_int64 ((int64)0x7fffffffffffffff)

/* These match TNumericLimits<float>::Min and TNumericLimits<double>::Min, which are the smallest
   positive normal values and not the most negative ones. */
#define MIN_flt (1.175494351e-38F)
#define MAX_flt (3.402823466e+38F)
#define MIN_dbl (2.2250738585072014e-308)
#define MAX_dbl (1.7976931348623158e+308)
