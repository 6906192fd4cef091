#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/IntPoint.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** A vector in 2-D space, such as a screen position or a texture coordinate. */
struct FVector2D
{
	float X = 0.f;
	float Y = 0.f;

	static CORE_API const FVector2D ZeroVector;
	/** (1, 1). */
	static CORE_API const FVector2D UnitVector;
	static CORE_API const FVector2D Unit45Deg;

	FVector2D() = default;
	FVector2D(float InX, float InY)
		: X(InX)
		, Y(InY)
	{
	}
	explicit FVector2D(float InF)
		: X(InF)
		, Y(InF)
	{
	}
	FVector2D(FIntPoint InPos)
		: X((float)InPos.X)
		, Y((float)InPos.Y)
	{
	}
	explicit FVector2D(EForceInit)
	{
	}
	/** The X and Y of a 3-D vector. */
	explicit CORE_API FVector2D(const struct FVector& V);

	FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	FVector2D operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	/** Dot product. */
	float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	/** Cross product (the Z of the 3-D cross product). */
	float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	FVector2D operator-() const { return FVector2D(-X, -Y); }

	bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }
	bool operator<(const FVector2D& Other) const { return X < Other.X && Y < Other.Y; }
	bool operator>(const FVector2D& Other) const { return X > Other.X && Y > Other.Y; }
	bool operator<=(const FVector2D& Other) const { return X <= Other.X && Y <= Other.Y; }
	bool operator>=(const FVector2D& Other) const { return X >= Other.X && Y >= Other.Y; }

	FVector2D& operator+=(const FVector2D& V)
	{
		X += V.X;
		Y += V.Y;
		return *this;
	}
	FVector2D& operator-=(const FVector2D& V)
	{
		X -= V.X;
		Y -= V.Y;
		return *this;
	}
	FVector2D& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	FVector2D& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		return *this;
	}
	FVector2D& operator*=(const FVector2D& V)
	{
		X *= V.X;
		Y *= V.Y;
		return *this;
	}
	FVector2D& operator/=(const FVector2D& V)
	{
		X /= V.X;
		Y /= V.Y;
		return *this;
	}

	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return (&X)[Index];
	}
	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return (&X)[Index];
	}
	float& Component(int32 Index) { return (&X)[Index]; }
	float Component(int32 Index) const { return (&X)[Index]; }

	static float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	static float DistSquared(const FVector2D& V1, const FVector2D& V2) { return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y); }
	static float Distance(const FVector2D& V1, const FVector2D& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static FVector2D Max(const FVector2D& A, const FVector2D& B) { return FVector2D(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)); }
	static FVector2D Min(const FVector2D& A, const FVector2D& B) { return FVector2D(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)); }

	bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	void Set(float InX, float InY)
	{
		X = InX;
		Y = InY;
	}
	float GetMax() const { return FMath::Max(X, Y); }
	float GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	float GetMin() const { return FMath::Min(X, Y); }
	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	float SizeSquared() const { return X * X + Y * Y; }
	FVector2D GetRotated(float AngleDeg) const
	{
		float S, C;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}
	FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector2D(X * Scale, Y * Scale);
		}
		return FVector2D(0.f, 0.f);
	}
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			return;
		}
		X = 0.0f;
		Y = 0.0f;
	}
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
	bool IsZero() const { return X == 0.f && Y == 0.f; }
	FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }
	FVector2D RoundToVector() const { return FVector2D((float)FMath::RoundToInt(X), (float)FMath::RoundToInt(Y)); }
	FVector2D ClampAxes(float MinAxisVal, float MaxAxisVal) const
	{
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}
	FVector2D GetSignVector() const { return FVector2D(X >= 0.f ? 1.f : -1.f, Y >= 0.f ? 1.f : -1.f); }
	FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
	CORE_API struct FVector SphericalToUnitCartesian() const;

	/** "X=%3.3f Y=%3.3f". */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FVector2D& Vector)
	{
		return HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y));
	}
};

FORCEINLINE FVector2D operator*(float Scale, const FVector2D& V)
{
	return V.operator*(Scale);
}
