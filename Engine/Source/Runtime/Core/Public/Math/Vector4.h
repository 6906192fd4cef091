#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Color.h"
#include "Containers/UnrealString.h"

/** Four floats: a homogeneous point or direction, or a packed shader parameter. */
struct FVector4
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	float W = 1.f;

	FVector4() = default;
	FVector4(const FVector& InVector, float InW = 1.0f)
		: X(InVector.X)
		, Y(InVector.Y)
		, Z(InVector.Z)
		, W(InW)
	{
	}
	FVector4(const FLinearColor& InColor)
		: X(InColor.R)
		, Y(InColor.G)
		, Z(InColor.B)
		, W(InColor.A)
	{
	}
	FVector4(float InX, float InY, float InZ, float InW)
		: X(InX)
		, Y(InY)
		, Z(InZ)
		, W(InW)
	{
	}
	FVector4(FVector2D InXY, FVector2D InZW)
		: X(InXY.X)
		, Y(InXY.Y)
		, Z(InZW.X)
		, W(InZW.Y)
	{
	}
	explicit FVector4(EForceInit)
		: W(0.f)
	{
	}

	float& operator[](int32 ComponentIndex) { return (&X)[ComponentIndex]; }
	float operator[](int32 ComponentIndex) const { return (&X)[ComponentIndex]; }
	FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }
	FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	FVector4& operator+=(const FVector4& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		W += V.W;
		return *this;
	}
	FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	FVector4& operator-=(const FVector4& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		W -= V.W;
		return *this;
	}
	FVector4 operator*(float Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	FVector4 operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
	FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	FVector4 operator/(const FVector4& V) const { return FVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	/** Cross product of the XYZ parts; W becomes 0. */
	FVector4 operator^(const FVector4& V) const { return FVector4(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0.0f); }
	bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	bool operator!=(const FVector4& V) const { return !(*this == V); }

	bool Equals(const FVector4& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
	}
	bool IsNearlyZero3(float Tolerance = KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance; }
	float Size3() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	float SizeSquared3() const { return X * X + Y * Y + Z * Z; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	/** The XYZ part scaled to unit length (W kept at 0), or zero when too short. */
	FVector4 GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector4(X * Scale, Y * Scale, Z * Scale, 0.0f);
		}
		return FVector4(0.f, 0.f, 0.f, 0.f);
	}
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
	FVector ToVector() const { return FVector(X, Y, Z); }

	/** "X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f". */
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W); }
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FVector4& Vector)
	{
		return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), HashCombine(GetTypeHash(Vector.Z), GetTypeHash(Vector.W)));
	}
};

FORCEINLINE float Dot3(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}

FORCEINLINE float Dot4(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
}

FORCEINLINE FVector4 operator*(float Scale, const FVector4& V)
{
	return V.operator*(Scale);
}
