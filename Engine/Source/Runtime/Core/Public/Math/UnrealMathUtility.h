/*
 * Collects the engine's scalar maths: tolerance and threshold constants as macros, and one static
 * struct of helpers. The helpers cover ordering, roots and trigonometry, rounding, integer bit
 * tricks, interpolation, angle wrapping and random numbers. Most are thin inline wrappers over
 * <cmath> or GCC/Clang builtins, with float and double overloads side by side. The templates at
 * the end route integer and mixed-type arguments to those overloads, so calls such as Sqrt(4) or
 * Pow(2, 0.5f) resolve without ambiguity. The inline random helpers all build on FRand, so they
 * share one sequence.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/NumericLimits.h"
#include <cmath>
#include <type_traits>

struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;

#undef PI
// Any earlier PI macro is dropped first, so this float constant is the one every helper below
// sees.
#define PI (3.1415926535897932f)
// SMALL_NUMBER is the default tolerance of IsNearlyEqual, IsNearlyZero and GetRangePct. It is also
// the snap threshold of FInterpTo and FInterpConstantTo, which compare the squared distance
// against it.
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
#define BIG_NUMBER (3.4e+38f)
#define EULERS_NUMBER (2.71828182845904523536f)
#define UE_GOLDEN_RATIO (1.6180339887498948482045868343656381f)
#define FLOAT_NON_FRACTIONAL (8388608.f)

#define DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define DOUBLE_SMALL_NUMBER (1.e-8)
#define DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define DOUBLE_BIG_NUMBER (3.4e+38)

#define MAX_FLT 3.402823466e+38F
#define INV_PI (0.31830988618f)
#define HALF_PI (1.57079632679f)
#define TWO_PI (6.28318530717f)
#define DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define DOUBLE_TWO_PI (6.283185307179586476925286766559005768)

#define DELTA (0.00001f)
#define FLOAT_NORMAL_THRESH (0.0001f)
#define THRESH_POINT_ON_PLANE (0.10f)
#define THRESH_POINTS_ARE_SAME (0.00002f)
#define THRESH_POINTS_ARE_NEAR (0.015f)
#define THRESH_NORMALS_ARE_SAME (0.00002f)
#define THRESH_UVS_ARE_SAME (0.0009765625f)
#define THRESH_VECTORS_ARE_NEAR (0.0004f)
#define THRESH_ZERO_NORM_SQUARED (0.0001f)
#define THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define THRESH_VECTOR_NORMALIZED (0.01f)
#define THRESH_QUAT_NORMALIZED (0.01f)

/**
 * The engine's maths helpers. Floating-point functions come in float and double; integer arguments
 * go to the float versions, as they resolve in the engine.
 */
struct FMath
{
	// Sign, magnitude and ordering

	template <typename T>
	static constexpr FORCEINLINE T Abs(const T A)
	{
		return (A >= (T)0) ? A : -A;
	}

	template <typename T>
	static constexpr FORCEINLINE T Sign(const T A)
	{
		return (A > (T)0) ? (T)1 : ((A < (T)0) ? (T)-1 : (T)0);
	}

	template <typename T>
	static constexpr FORCEINLINE T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}

	template <typename T>
	static constexpr FORCEINLINE T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}

	template <typename T>
	static constexpr FORCEINLINE T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}

	template <typename T>
	static constexpr FORCEINLINE T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	template <typename T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// Checks the minimum first, so Clamp(5, 0, 3) gives 3, and a value below MinValue gives
		// MinValue even if MinValue exceeds MaxValue.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}

	template <typename T>
	static constexpr FORCEINLINE T Square(const T A)
	{
		return A * A;
	}

	template <typename T>
	static constexpr FORCEINLINE T Cube(const T A)
	{
		return A * A * A;
	}

	template <typename T>
	static constexpr FORCEINLINE bool IsWithin(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		// Half-open: MaxValue itself is outside, so IsWithin(3, 0, 3) is false while
		// IsWithinInclusive accepts it.
		return (TestValue >= MinValue) && (TestValue < MaxValue);
	}

	template <typename T>
	static constexpr FORCEINLINE bool IsWithinInclusive(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return (TestValue >= MinValue) && (TestValue <= MaxValue);
	}

	// Powers, roots, logarithms

	static FORCEINLINE float Sqrt(float Value) { return std::sqrt(Value); }
	static FORCEINLINE double Sqrt(double Value) { return std::sqrt(Value); }
	static FORCEINLINE float InvSqrt(float F) { return 1.0f / std::sqrt(F); }
	static FORCEINLINE double InvSqrt(double F) { return 1.0 / std::sqrt(F); }
	static FORCEINLINE float InvSqrtEst(float F) { return InvSqrt(F); }
	static FORCEINLINE float Pow(float A, float B) { return std::pow(A, B); }
	static FORCEINLINE double Pow(double A, double B) { return std::pow(A, B); }
	static FORCEINLINE float Exp(float Value) { return std::exp(Value); }
	static FORCEINLINE double Exp(double Value) { return std::exp(Value); }
	static FORCEINLINE float Exp2(float Value) { return std::exp2(Value); }
	static FORCEINLINE double Exp2(double Value) { return std::exp2(Value); }
	static FORCEINLINE float Loge(float Value) { return std::log(Value); }
	static FORCEINLINE double Loge(double Value) { return std::log(Value); }
	// Change of base: LogX(2, 8) is ln 8 / ln 2, about 3.
	static FORCEINLINE float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static FORCEINLINE double LogX(double Base, double Value) { return Loge(Value) / Loge(Base); }
	static FORCEINLINE float Log2(float Value) { return std::log2(Value); }
	static FORCEINLINE double Log2(double Value) { return std::log2(Value); }

	// Trigonometry (radians)

	static FORCEINLINE float Sin(float Value) { return std::sin(Value); }
	static FORCEINLINE double Sin(double Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return std::cos(Value); }
	static FORCEINLINE double Cos(double Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return std::tan(Value); }
	static FORCEINLINE double Tan(double Value) { return std::tan(Value); }
	// The input is clamped to [-1, 1] first, so a dot product that rounds to 1.0000001 yields pi/2
	// instead of NaN; Acos below does the same.
	static FORCEINLINE float Asin(float Value) { return std::asin(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE double Asin(double Value) { return std::asin(Clamp(Value, -1.0, 1.0)); }
	static FORCEINLINE float Acos(float Value) { return std::acos(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE double Acos(double Value) { return std::acos(Clamp(Value, -1.0, 1.0)); }
	static FORCEINLINE float Atan(float Value) { return std::atan(Value); }
	static FORCEINLINE double Atan(double Value) { return std::atan(Value); }
	static FORCEINLINE float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static FORCEINLINE double Atan2(double Y, double X) { return std::atan2(Y, X); }
	static FORCEINLINE float Sinh(float Value) { return std::sinh(Value); }
	static FORCEINLINE double Sinh(double Value) { return std::sinh(Value); }
	static FORCEINLINE float FastAsin(float Value) { return Asin(Value); }

	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static FORCEINLINE void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	template <typename T>
	static constexpr FORCEINLINE auto RadiansToDegrees(T const& RadVal) -> decltype(RadVal * (180.f / PI))
	{
		// The float constant sets the result type, so an int argument gives a float. A plain
		// double argument picks the non-template overload below, which uses DOUBLE_PI.
		return RadVal * (180.f / PI);
	}

	template <typename T>
	static constexpr FORCEINLINE auto DegreesToRadians(T const& DegVal) -> decltype(DegVal * (PI / 180.f))
	{
		return DegVal * (PI / 180.f);
	}

	static FORCEINLINE double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / DOUBLE_PI); }
	static FORCEINLINE double DegreesToRadians(double DegVal) { return DegVal * (DOUBLE_PI / 180.0); }

	// Rounding and fractions

	static FORCEINLINE int32 TruncToInt(float F) { return (int32)F; }
	static FORCEINLINE int32 TruncToInt(double F) { return (int32)F; }
	static FORCEINLINE float TruncToFloat(float F) { return std::trunc(F); }
	static FORCEINLINE double TruncToDouble(double F) { return std::trunc(F); }
	static FORCEINLINE int32 FloorToInt(float F) { return (int32)std::floor(F); }
	static FORCEINLINE int32 FloorToInt(double F) { return (int32)std::floor(F); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE double FloorToFloat(double F) { return std::floor(F); }
	static FORCEINLINE double FloorToDouble(double F) { return std::floor(F); }
	static FORCEINLINE int32 CeilToInt(float F) { return (int32)std::ceil(F); }
	static FORCEINLINE int32 CeilToInt(double F) { return (int32)std::ceil(F); }
	static FORCEINLINE float CeilToFloat(float F) { return std::ceil(F); }
	static FORCEINLINE double CeilToFloat(double F) { return std::ceil(F); }
	static FORCEINLINE double CeilToDouble(double F) { return std::ceil(F); }
	/** Rounds half up (towards positive infinity), as the engine does: -2.5 becomes -2. */
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static FORCEINLINE int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static FORCEINLINE float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static FORCEINLINE double RoundToFloat(double F) { return FloorToDouble(F + 0.5); }
	static FORCEINLINE double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
	// std::round moves halves away from zero: -2.5 becomes -3, where RoundToInt gives -2.
	static FORCEINLINE float RoundHalfFromZero(float F) { return std::round(F); }
	static FORCEINLINE double RoundHalfFromZero(double F) { return std::round(F); }
	// Halves move toward zero: 2.5 gives ceil(2.0) = 2 and -2.5 gives floor(-2.0) = -2, while 2.6
	// gives ceil(2.1) = 3.
	static FORCEINLINE float RoundHalfToZero(float F) { return (F < 0.0f) ? std::floor(F + 0.5f) : std::ceil(F - 0.5f); }
	static FORCEINLINE double RoundHalfToZero(double F) { return (F < 0.0) ? std::floor(F + 0.5) : std::ceil(F - 0.5); }
	// Goes to the next whole number away from zero: -1.2 becomes -2 and 1.2 becomes 2. RoundToZero
	// below does the opposite.
	static FORCEINLINE float RoundFromZero(float F) { return (F < 0.0f) ? FloorToFloat(F) : CeilToFloat(F); }
	static FORCEINLINE float RoundToZero(float F) { return (F < 0.0f) ? CeilToFloat(F) : FloorToFloat(F); }
	static FORCEINLINE double RoundToZero(double F) { return (F < 0.0) ? CeilToDouble(F) : FloorToDouble(F); }
	/** Fraction in [0, 1): Frac(-1.25) is 0.75. */
	static FORCEINLINE float Frac(float Value) { return Value - FloorToFloat(Value); }
	static FORCEINLINE double Frac(double Value) { return Value - FloorToDouble(Value); }
	/** Fraction with the sign of the value: Fractional(-1.25) is -0.25. */
	static FORCEINLINE float Fractional(float Value) { return Value - TruncToFloat(Value); }
	static FORCEINLINE double Fractional(double Value) { return Value - TruncToDouble(Value); }
	// The integer part goes out through OutIntPart and the fractional part is returned, both with
	// the sign of InValue: -1.25 gives -1 and -0.25.
	static FORCEINLINE float Modf(const float InValue, float* OutIntPart) { return std::modf(InValue, OutIntPart); }
	static FORCEINLINE double Modf(const double InValue, double* OutIntPart) { return std::modf(InValue, OutIntPart); }

	/** Remainder with the sign of X; a zero divisor gives 0 rather than NaN. */
	static FORCEINLINE float Fmod(float X, float Y)
	{
		// The cut-off is absolute, so a divisor of 1e-9 also counts as zero. Otherwise Fmod(-7, 3)
		// gives -1, keeping the sign of X.
		if (std::fabs(Y) <= 1.e-8f)
		{
			return 0.f;
		}
		return std::fmod(X, Y);
	}

	static FORCEINLINE double Fmod(double X, double Y)
	{
		if (std::fabs(Y) <= 1.e-8)
		{
			return 0.0;
		}
		return std::fmod(X, Y);
	}

	// Comparisons with tolerance

	static FORCEINLINE bool IsNaN(float A) { return std::isnan(A); }
	static FORCEINLINE bool IsNaN(double A) { return std::isnan(A); }
	static FORCEINLINE bool IsFinite(float A) { return std::isfinite(A); }
	static FORCEINLINE bool IsFinite(double A) { return std::isfinite(A); }
	static FORCEINLINE bool IsNegativeFloat(float A) { return A < 0.0f; }
	static FORCEINLINE bool IsNegativeDouble(double A) { return A < 0.0; }

	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
	{
		// The tolerance is absolute, not relative. From 0.125 upward, adjacent floats are already
		// more than 1e-8 apart, so with the default only exactly equal values pass.
		return Abs<float>(A - B) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyEqual(double A, double B, double ErrorTolerance = DOUBLE_SMALL_NUMBER)
	{
		return Abs<double>(A - B) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs<float>(Value) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyZero(double Value, double ErrorTolerance = DOUBLE_SMALL_NUMBER)
	{
		return Abs<double>(Value) <= ErrorTolerance;
	}

	// Integers and bits

	template <typename T>
	static constexpr FORCEINLINE bool IsPowerOfTwo(T Value)
	{
		// Clearing the lowest set bit leaves zero only when at most one bit was set, so 8 passes,
		// 12 does not, and 0 also passes.
		return ((Value & (Value - 1)) == (T)0);
	}

	// __builtin_clz is undefined for 0, so 0 is handled first and gives 0. FloorLog2(9) is 31 - 28
	// = 3.
	static FORCEINLINE uint32 FloorLog2(uint32 Value) { return Value == 0 ? 0 : 31 - __builtin_clz(Value); }
	static FORCEINLINE uint64 FloorLog2_64(uint64 Value) { return Value == 0 ? 0 : 63 - __builtin_clzll(Value); }
	// Zero inputs return the full width, 32 or 64, without reaching the builtin.
	static FORCEINLINE uint32 CountLeadingZeros(uint32 Value) { return Value == 0 ? 32 : __builtin_clz(Value); }
	static FORCEINLINE uint64 CountLeadingZeros64(uint64 Value) { return Value == 0 ? 64 : __builtin_clzll(Value); }
	static FORCEINLINE uint32 CountTrailingZeros(uint32 Value) { return Value == 0 ? 32 : __builtin_ctz(Value); }
	static FORCEINLINE uint32 CountBits(uint64 Bits) { return (uint32)__builtin_popcountll(Bits); }
	// CeilLogTwo(8) is FloorLog2(7) + 1 = 3 and CeilLogTwo(9) is 4, so RoundUpToPowerOfTwo gives 8
	// and 16. Inputs 0 and 1 give 0, so both round up to 1.
	static FORCEINLINE uint32 CeilLogTwo(uint32 Arg) { return Arg <= 1 ? 0 : FloorLog2(Arg - 1) + 1; }
	static FORCEINLINE uint64 CeilLogTwo64(uint64 Arg) { return Arg <= 1 ? 0 : FloorLog2_64(Arg - 1) + 1; }
	static FORCEINLINE uint32 RoundUpToPowerOfTwo(uint32 Arg) { return 1u << CeilLogTwo(Arg); }
	static FORCEINLINE uint64 RoundUpToPowerOfTwo64(uint64 Arg) { return uint64(1) << CeilLogTwo64(Arg); }

	template <class T>
	static constexpr FORCEINLINE T DivideAndRoundUp(T Dividend, T Divisor)
	{
		// Adds Divisor - 1 before the truncating divide: 7 over 3 gives 9 / 3 = 3. For positive
		// operands the result is the ceiling.
		return (Dividend + Divisor - 1) / Divisor;
	}

	template <class T>
	static constexpr FORCEINLINE T DivideAndRoundDown(T Dividend, T Divisor)
	{
		return Dividend / Divisor;
	}

	template <class T>
	static constexpr FORCEINLINE T DivideAndRoundNearest(T Dividend, T Divisor)
	{
		// For a non-negative Dividend, half the Divisor is added before the divide, so 7 over 2
		// gives 4 and 5 over 3 gives 2.
		return (Dividend >= 0) ? (Dividend + Divisor / 2) / Divisor : (Dividend - Divisor / 2 + 1) / Divisor;
	}

	/** Wraps X into [Min, Max]. */
	template <class T>
	static T Wrap(const T X, const T Min, const T Max)
	{
		// The period is Max - Min and each loop shifts by one period, so Wrap(370, 0, 360) gives
		// 10 and Wrap(-10, 0, 360) gives 350. Max itself is kept, not mapped to Min.
		const T Size = Max - Min;
		// With a zero period the loops below would never move EndVal, so a degenerate range
		// returns Max.
		if (Size == 0)
		{
			return Max;
		}
		T EndVal = X;
		while (EndVal < Min)
		{
			EndVal += Size;
		}
		while (EndVal > Max)
		{
			EndVal -= Size;
		}
		return EndVal;
	}

	// Interpolation and ranges

	template <class T, class U>
	static FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped: Lerp(0, 10, 1.5) gives 15.
		return (T)(A + Alpha * (B - A));
	}

	template <class T, class U>
	static FORCEINLINE T LerpStable(const T& A, const T& B, const U& Alpha)
	{
		// Weights both ends, so Alpha 1 returns exactly B, whereas Lerp's A + (B - A) can be off
		// by rounding.
		return (T)((A * (1.0f - Alpha)) + (B * Alpha));
	}

	template <class T, class U>
	static FORCEINLINE T BiLerp(const T& P00, const T& P10, const T& P01, const T& P11, const U& FracX, const U& FracY)
	{
		// Blends along X on the bottom (P00, P10) and top (P01, P11) edges, then along Y between
		// the two results.
		return Lerp(Lerp(P00, P10, FracX), Lerp(P01, P11, FracX), FracY);
	}

	static FORCEINLINE float GetRangePct(float MinValue, float MaxValue, float Value)
	{
		// GetRangePct(10, 20, 15) gives (15 - 10) / 10 = 0.5. The result is not clamped, so 25
		// gives 1.5.
		const float Divisor = MaxValue - MinValue;
		// When Min and Max coincide the percentage is a step: 1 at or above MaxValue and 0 below.
		if (IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? 1.f : 0.f;
		}
		return (Value - MinValue) / Divisor;
	}

	static FORCEINLINE float SmoothStep(float A, float B, float X)
	{
		if (X < A)
		{
			return 0.0f;
		}
		else if (X >= B)
		{
			return 1.0f;
		}
		const float InterpFraction = (X - A) / (B - A);
		// Applies the cubic 3t^2 - 2t^3 to the position in [A, B): a quarter of the way gives
		// 0.0625 * 2.5 = 0.15625, and halfway gives 0.5.
		return InterpFraction * InterpFraction * (3.0f - 2.0f * InterpFraction);
	}

	template <class T>
	static FORCEINLINE T InterpEaseIn(const T& A, const T& B, float Alpha, float Exp)
	{
		// Pow bends Alpha: with Exp 2, Alpha 0.5 becomes 0.25, so the start is slow.
		const float ModifiedAlpha = Pow(Alpha, Exp);
		return Lerp<T>(A, B, ModifiedAlpha);
	}

	template <class T>
	static FORCEINLINE T InterpEaseOut(const T& A, const T& B, float Alpha, float Exp)
	{
		// Mirrors ease-in: with Exp 2, Alpha 0.5 becomes 1 - 0.25 = 0.75, so the end is slow.
		const float ModifiedAlpha = 1.f - Pow(1.f - Alpha, Exp);
		return Lerp<T>(A, B, ModifiedAlpha);
	}

	template <class T>
	static FORCEINLINE T InterpEaseInOut(const T& A, const T& B, float Alpha, float Exp)
	{
		// Each half runs the matching ease at twice the speed and half the height. Alpha 0.25 with
		// Exp 2 gives 0.25 * 0.5 = 0.125, and Alpha 0.75 gives 0.75 * 0.5 + 0.5 = 0.875.
		return Lerp<T>(A, B, (Alpha < 0.5f) ? InterpEaseIn(0.f, 1.f, Alpha * 2.f, Exp) * 0.5f : InterpEaseOut(0.f, 1.f, Alpha * 2.f - 1.f, Exp) * 0.5f + 0.5f);
	}

	/** Moves Current towards Target at a speed proportional to the distance; Speed 0 jumps to Target. */
	static FORCEINLINE float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		if (InterpSpeed <= 0.f)
		{
			return Target;
		}
		const float Dist = Target - Current;
		// Within 1e-4 of Target (squared distance under SMALL_NUMBER) the value snaps, so it
		// arrives instead of creeping.
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		// The step fraction is clamped to 1, so a long frame never overshoots. For example,
		// Current 0, Target 10, DeltaTime 0.1 and Speed 5 move by half, to 5.
		const float DeltaMove = Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
		return Current + DeltaMove;
	}

	static FORCEINLINE float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		const float Dist = Target - Current;
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		// A fixed step of Speed * DeltaTime, clamped so the last step lands on Target: Speed 5
		// over 0.1 moves 0.5 per call. Speed 0 leaves Current unchanged unless it is already
		// within 1e-4.
		const float Step = InterpSpeed * DeltaTime;
		return Current + Clamp<float>(Dist, -Step, Step);
	}

	static CORE_API float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, const float Value);
	static CORE_API float GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, const float Value);
	static CORE_API FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static CORE_API FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);

	// Angles (degrees unless named otherwise)

	/** Brings an angle into [-180, 180]. */
	static FORCEINLINE float UnwindDegrees(float A)
	{
		// fmod keeps the sign, so one correction is enough: 270 gives -90, -270 gives 90 and 540
		// gives 180.
		A = std::fmod(A, 360.f);
		if (A > 180.f)
		{
			A -= 360.f;
		}
		else if (A < -180.f)
		{
			A += 360.f;
		}
		return A;
	}

	static FORCEINLINE float UnwindRadians(float A)
	{
		A = std::fmod(A, 2.f * PI);
		if (A > PI)
		{
			A -= 2.f * PI;
		}
		else if (A < -PI)
		{
			A += 2.f * PI;
		}
		return A;
	}

	/** Signed shortest turn from A1 to A2, in [-180, 180]. */
	static FORCEINLINE float FindDeltaAngleDegrees(float A1, float A2)
	{
		// Applies a single 360 correction, so A1 and A2 must be at most 540 apart. A1 350 and A2
		// 10 give -340, corrected to 20.
		float Delta = A2 - A1;
		if (Delta > 180.0f)
		{
			Delta = Delta - 360.0f;
		}
		else if (Delta < -180.0f)
		{
			Delta = Delta + 360.0f;
		}
		return Delta;
	}

	static FORCEINLINE float FindDeltaAngleRadians(float A1, float A2)
	{
		float Delta = A2 - A1;
		if (Delta > PI)
		{
			Delta = Delta - (PI * 2.0f);
		}
		else if (Delta < -PI)
		{
			Delta = Delta + (PI * 2.0f);
		}
		return Delta;
	}

	/** Clamps an angle to the arc that runs from MinAngleDegrees to MaxAngleDegrees; the result is in (-180, 180]. */
	static CORE_API float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

	/** Turns InCurrent towards InDesired by at most InDeltaRate, both in 0-360 space. */
	static CORE_API float FixedTurn(float InCurrent, float InDesired, float InDeltaRate);

	static FORCEINLINE float GridSnap(float Location, float Grid)
	{
		// A zero grid means no snapping and avoids dividing by zero.
		if (Grid == 0.f)
		{
			return Location;
		}
		// Adding half a cell and then flooring rounds to the nearest line, with halves going up.
		// Location 7 on Grid 5 gives 5, 8 gives 10, and -2.5 gives 0.
		return FloorToFloat((Location + 0.5f * Grid) / Grid) * Grid;
	}

	static FORCEINLINE double GridSnap(double Location, double Grid)
	{
		if (Grid == 0.0)
		{
			return Location;
		}
		return FloorToDouble((Location + 0.5 * Grid) / Grid) * Grid;
	}

	// Random numbers: one process-wide stream, seeded with RandInit (or SRandInit for SRand)

	static CORE_API int32 Rand();
	static CORE_API void RandInit(int32 Seed);
	/** Uniform in [0, 1). */
	static CORE_API float FRand();
	static CORE_API void SRandInit(int32 Seed);
	static CORE_API int32 GetRandSeed();
	/** Uniform in [0, 1), from the seeded stream of SRandInit. */
	static CORE_API float SRand();

	/** Uniform integer in [0, A), or 0 when A is not positive. */
	static FORCEINLINE int32 RandHelper(int32 A)
	{
		// FRand is below 1, but the product is a float, and for large A it can round up to A
		// itself, so Min caps the result at A - 1.
		return A > 0 ? Min(TruncToInt(FRand() * (float)A), A - 1) : 0;
	}

	static FORCEINLINE int64 RandHelper64(int64 A)
	{
		// Same cap at A - 1, with the product formed in double for 64-bit counts.
		return A > 0 ? Min<int64>((int64)((double)FRand() * (double)A), A - 1) : 0;
	}

	/** Uniform integer in [Min, Max], both included. */
	static FORCEINLINE int32 RandRange(int32 Min, int32 Max)
	{
		// Min == Max gives Range 1 and so returns Min. If Max is below Min, Range is not positive,
		// RandHelper returns 0 and the result is Min.
		const int32 Range = (Max - Min) + 1;
		return Min + RandHelper(Range);
	}

	static FORCEINLINE int64 RandRange(int64 Min, int64 Max)
	{
		const int64 Range = (Max - Min) + 1;
		return Min + RandHelper64(Range);
	}

	/** Uniform in [InMin, InMax). */
	static FORCEINLINE float FRandRange(float InMin, float InMax)
	{
		return InMin + (InMax - InMin) * FRand();
	}

	static FORCEINLINE float RandRange(float InMin, float InMax)
	{
		return FRandRange(InMin, InMax);
	}

	static FORCEINLINE bool RandBool()
	{
		// Range is 2, so 0 and 1 each come from half of FRand's [0, 1) interval.
		return RandRange(0, 1) == 1;
	}

	/** A random unit vector. */
	static CORE_API FVector VRand();

	// Integer arguments resolve to the float overloads, as in the engine, rather than being ambiguous.
#define UE_FMATH_INTEGRAL_UNARY(Name) \
	template <typename T, std::enable_if_t<std::is_integral<T>::value, int> = 0> \
	static FORCEINLINE auto Name(T Value) { return Name((float)Value); }
	// Each instantiation is enabled only for integral T, so float and double calls still bind to
	// the exact overloads above; Sqrt(4) returns 2.f.
	UE_FMATH_INTEGRAL_UNARY(Sqrt)
	UE_FMATH_INTEGRAL_UNARY(InvSqrt)
	UE_FMATH_INTEGRAL_UNARY(Exp)
	UE_FMATH_INTEGRAL_UNARY(Loge)
	UE_FMATH_INTEGRAL_UNARY(Log2)
	UE_FMATH_INTEGRAL_UNARY(Sin)
	UE_FMATH_INTEGRAL_UNARY(Cos)
	UE_FMATH_INTEGRAL_UNARY(Tan)
	UE_FMATH_INTEGRAL_UNARY(Atan)
	UE_FMATH_INTEGRAL_UNARY(FloorToInt)
	UE_FMATH_INTEGRAL_UNARY(CeilToInt)
	UE_FMATH_INTEGRAL_UNARY(RoundToInt)
	UE_FMATH_INTEGRAL_UNARY(FloorToFloat)
	UE_FMATH_INTEGRAL_UNARY(CeilToFloat)
	UE_FMATH_INTEGRAL_UNARY(RoundToFloat)
#undef UE_FMATH_INTEGRAL_UNARY

	template <typename T, typename U, std::enable_if_t<std::is_arithmetic<T>::value && std::is_arithmetic<U>::value && !(std::is_same<T, U>::value && std::is_floating_point<T>::value), int> = 0>
	static FORCEINLINE auto Pow(T A, U B)
	{
		// Double wins if either argument is double, float otherwise: Pow(2, 3) runs in float and
		// Pow(2.f, 0.5) in double. Same-type float or double pairs are excluded so they reach the
		// plain overloads.
		typedef std::conditional_t<std::is_same<T, double>::value || std::is_same<U, double>::value, double, float> ResultType;
		return Pow((ResultType)A, (ResultType)B);
	}

	template <typename T, typename U, std::enable_if_t<std::is_arithmetic<T>::value && std::is_arithmetic<U>::value && !(std::is_same<T, U>::value && std::is_floating_point<T>::value), int> = 0>
	static FORCEINLINE auto Fmod(T X, U Y)
	{
		// Fmod(7, 2) thus reaches the float Fmod and its near-zero divisor guard.
		typedef std::conditional_t<std::is_same<T, double>::value || std::is_same<U, double>::value, double, float> ResultType;
		return Fmod((ResultType)X, (ResultType)Y);
	}

	template <typename T, typename U, std::enable_if_t<std::is_arithmetic<T>::value && std::is_arithmetic<U>::value && !(std::is_same<T, U>::value && std::is_floating_point<T>::value), int> = 0>
	static FORCEINLINE auto Atan2(T Y, U X)
	{
		typedef std::conditional_t<std::is_same<T, double>::value || std::is_same<U, double>::value, double, float> ResultType;
		return Atan2((ResultType)Y, (ResultType)X);
	}
};
