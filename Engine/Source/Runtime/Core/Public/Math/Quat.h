#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Containers/UnrealString.h"

struct FMatrix;

/**
 * A rotation as a unit quaternion. A * B is the rotation that applies B first, then A.
 */
struct FQuat
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	float W = 1.f;

	static CORE_API const FQuat Identity;

	/** The identity rotation. */
	FQuat() = default;
	explicit FQuat(EForceInit ZeroOrNot)
		: X(0.f)
		, Y(0.f)
		, Z(0.f)
		, W(ZeroOrNot == ForceInitToZero ? 0.0f : 1.0f)
	{
	}
	FQuat(float InX, float InY, float InZ, float InW)
		: X(InX)
		, Y(InY)
		, Z(InZ)
		, W(InW)
	{
	}
	explicit FQuat(const FRotator& R)
	{
		*this = R.Quaternion();
	}
	/** Rotation of AngleRad radians about Axis (a unit vector), right-handed about the axis. */
	FQuat(FVector Axis, float AngleRad)
	{
		const float HalfA = 0.5f * AngleRad;
		float S, C;
		FMath::SinCos(&S, &C, HalfA);
		X = S * Axis.X;
		Y = S * Axis.Y;
		Z = S * Axis.Z;
		W = C;
	}
	/** The rotation part of a matrix with no scale. */
	explicit CORE_API FQuat(const FMatrix& M);

	FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	FQuat operator+=(const FQuat& Q)
	{
		X += Q.X;
		Y += Q.Y;
		Z += Q.Z;
		W += Q.W;
		return *this;
	}
	FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	FQuat operator-=(const FQuat& Q)
	{
		X -= Q.X;
		Y -= Q.Y;
		Z -= Q.Z;
		W -= Q.W;
		return *this;
	}
	/** Composition: the result applies Q first, then this. */
	FQuat operator*(const FQuat& Q) const
	{
		return FQuat(
			W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	FQuat operator*=(const FQuat& Q)
	{
		*this = *this * Q;
		return *this;
	}
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	FQuat operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
		return *this;
	}
	FQuat operator*(float Scale) const { return FQuat(Scale * X, Scale * Y, Scale * Z, Scale * W); }
	FQuat operator/=(float Scale)
	{
		const float Recip = 1.0f / Scale;
		X *= Recip;
		Y *= Recip;
		Z *= Recip;
		W *= Recip;
		return *this;
	}
	FQuat operator/(float Scale) const
	{
		const float Recip = 1.0f / Scale;
		return FQuat(X * Recip, Y * Recip, Z * Recip, W * Recip);
	}
	/** Exact comparison; Equals treats Q and -Q, the same rotation, as equal. */
	bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	/** Dot product. */
	float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance)
			|| (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
	}
	bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	/** Scales to unit length; a quaternion too short to normalize becomes the identity. */
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z + W * W;
		if (SquareSum >= Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = Identity;
		}
	}
	FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	float GetAngle() const { return 2.f * FMath::Acos(W); }
	void ToAxisAndAngle(FVector& Axis, float& Angle) const
	{
		Angle = GetAngle();
		Axis = GetRotationAxis();
	}
	FVector GetRotationAxis() const
	{
		const float S = FMath::Sqrt(FMath::Max(1.f - (W * W), 0.f));
		if (S >= 0.0001f)
		{
			return FVector(X / S, Y / S, Z / S);
		}
		return FVector(1.f, 0.f, 0.f);
	}
	/** The inverse of a unit quaternion (its conjugate). */
	FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
	/** Flips the sign (the same rotation) so that interpolating towards OtherQuat takes the short way. */
	void EnforceShortestArcWith(const FQuat& OtherQuat)
	{
		const float DotResult = (OtherQuat | *this);
		const float Bias = DotResult >= 0.f ? 1.f : -1.f;
		X *= Bias;
		Y *= Bias;
		Z *= Bias;
		W *= Bias;
	}

	FVector RotateVector(FVector V) const
	{
		const FVector Q(X, Y, Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + (T * W) + FVector::CrossProduct(Q, T);
	}
	FVector UnrotateVector(FVector V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + (T * W) + FVector::CrossProduct(Q, T);
	}
	FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }

	CORE_API FRotator Rotator() const;
	/** (Roll, Pitch, Yaw) in degrees as X, Y, Z. */
	FVector Euler() const { return Rotator().Euler(); }
	static FQuat MakeFromEuler(const FVector& Euler) { return FRotator::MakeFromEuler(Euler).Quaternion(); }
	/** The angle in radians between two rotations. */
	float AngularDistance(const FQuat& Q) const
	{
		const float InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
		return FMath::Acos((2.f * InnerProd * InnerProd) - 1.f);
	}

	/** The shortest rotation that turns unit vector A to unit vector B. */
	static CORE_API FQuat FindBetweenNormals(const FVector& Normal1, const FVector& Normal2);
	static CORE_API FQuat FindBetweenVectors(const FVector& Vector1, const FVector& Vector2);
	static FQuat FindBetween(const FVector& Vector1, const FVector& Vector2) { return FindBetweenVectors(Vector1, Vector2); }
	/** Spherical interpolation along the shortest arc, not normalized. */
	static CORE_API FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp);
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Slerp) { return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized(); }
	/** Linear interpolation along the shortest arc, not normalized. */
	static FQuat FastLerp(const FQuat& A, const FQuat& B, const float Alpha)
	{
		const float DotResult = (A | B);
		const float Bias = DotResult >= 0.f ? 1.f : -1.f;
		return (B * Alpha) + (A * (Bias * (1.f - Alpha)));
	}
	static float Error(const FQuat& Q1, const FQuat& Q2)
	{
		const float Cosom = FMath::Abs(Q1.X * Q2.X + Q1.Y * Q2.Y + Q1.Z * Q2.Z + Q1.W * Q2.W);
		return (FMath::Abs(Cosom) < 0.9999999f) ? FMath::Acos(Cosom) * (1.f / PI) : 0.0f;
	}

	/** "X=%.9f Y=%.9f Z=%.9f W=%.9f". */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FQuat& Quat)
	{
		return HashCombine(HashCombine(GetTypeHash(Quat.X), GetTypeHash(Quat.Y)), HashCombine(GetTypeHash(Quat.Z), GetTypeHash(Quat.W)));
	}
};

FORCEINLINE FQuat operator*(const float Scale, const FQuat& Quat)
{
	return Quat.operator*(Scale);
}
