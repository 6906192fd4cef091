/*
 * A plain three-float vector value type offering componentwise and scalar arithmetic, dot and
 * cross products, exact and tolerance-based comparisons, and length, normalization, clamping,
 * projection, rotation and distance helpers. Every operation returns a new vector or edits this
 * one in place, and no state is shared beyond the static constant vectors. Indexing treats X, Y
 * and Z as a consecutive float array. The rotation, string and hash helpers at the end build on
 * the same three components.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Vector2D.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// Forward declarations suffice because these types appear only as reference parameters or return
// types of declarations here.
struct FRotator;
struct FQuat;
struct FLinearColor;

/**
 * A vector in 3-D space: the engine's left-handed, Z-up frame with X forward and Y right; lengths in centimetres.
 */
struct FVector
{
	// X, Y and Z must stay the first three members, in this order and with nothing between them,
	// because operator[] and Component index them as (&X)[Index].
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;

	static CORE_API const FVector ZeroVector;
	static CORE_API const FVector OneVector;
	static CORE_API const FVector UpVector;
	static CORE_API const FVector DownVector;
	static CORE_API const FVector ForwardVector;
	static CORE_API const FVector BackwardVector;
	static CORE_API const FVector RightVector;
	static CORE_API const FVector LeftVector;
	static CORE_API const FVector XAxisVector;
	static CORE_API const FVector YAxisVector;
	static CORE_API const FVector ZAxisVector;

	FVector() = default;
	explicit FVector(float InF)
		: X(InF)
		, Y(InF)
		, Z(InF)
	{
	}
	FVector(float InX, float InY, float InZ)
		: X(InX)
		, Y(InY)
		, Z(InZ)
	{
	}
	// Z comes from the argument; the plain 2-D point overload below sets Z to 0.
	explicit FVector(const FVector2D V, float InZ)
		: X(V.X)
		, Y(V.Y)
		, Z(InZ)
	{
	}
	explicit FVector(FIntVector InVector)
		: X((float)InVector.X)
		, Y((float)InVector.Y)
		, Z((float)InVector.Z)
	{
	}
	explicit FVector(FIntPoint A)
		: X((float)A.X)
		, Y((float)A.Y)
		, Z(0.f)
	{
	}
	// Initializes nothing explicitly, so the in-class initializers leave all three components at
	// 0.
	explicit FVector(EForceInit)
	{
	}
	/** R, G and B as X, Y and Z. */
	explicit CORE_API FVector(const FLinearColor& InColor);

	// Products

	/** Cross product. */
	FVector operator^(const FVector& V) const
	{
		// Example: (1,0,0) ^ (0,1,0) gives (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1); swapping the
		// operands negates the result.
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	/** Dot product. */
	float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	static FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static float DotProduct(const FVector& A, const FVector& B) { return A | B; }

	// Arithmetic

	FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	FVector operator/(float Scale) const
	{
		// One reciprocal and three multiplies instead of three divides, so results may differ from
		// true division in the last bit.
		const float RScale = 1.f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	// Componentwise, not a dot product; the dot product is operator|.
	FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	FVector operator-() const { return FVector(-X, -Y, -Z); }

	// Exact float comparison; use Equals for a tolerance.
	bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }

	FVector& operator+=(const FVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	FVector& operator-=(const FVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	FVector& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	FVector& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		Z *= RV;
		return *this;
	}
	FVector& operator*=(const FVector& V)
	{
		X *= V.X;
		Y *= V.Y;
		Z *= V.Z;
		return *this;
	}
	FVector& operator/=(const FVector& V)
	{
		X /= V.X;
		Y /= V.Y;
		Z /= V.Z;
		return *this;
	}

	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		// Index must be 0 to 2, giving X, Y or Z; check guards the range.
		return (&X)[Index];
	}
	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return (&X)[Index];
	}
	// Unlike operator[], performs no range check, so callers must pass 0 to 2 themselves.
	float& Component(int32 Index) { return (&X)[Index]; }
	float Component(int32 Index) const { return (&X)[Index]; }

	// Comparisons

	bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Tests each axis separately, so the accepted region is a box: (0,0,0) equals (t,t,t) even
		// though their distance is t times root 3.
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	bool AllComponentsEqual(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	// Compares squared length with 1, which avoids a square root.
	bool IsUnit(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const { return FMath::Abs(1.0f - SizeSquared()) < LengthSquaredTolerance; }
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
	bool IsUniform(float Tolerance = KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
	// Also true for infinities, because it tests IsFinite rather than NaN alone.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	// Setting and components

	void Set(float InX, float InY, float InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}
	float GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	float GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	float GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	float GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FVector ComponentMin(const FVector& Other) const { return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z)); }
	FVector ComponentMax(const FVector& Other) const { return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z)); }
	/** 1 for each component that is zero or more, -1 otherwise. */
	FVector GetSignVector() const { return FVector(X >= 0.f ? 1.f : -1.f, Y >= 0.f ? 1.f : -1.f, Z >= 0.f ? 1.f : -1.f); }
	FVector Reciprocal() const
	{
		// Zero components map to BIG_NUMBER instead of the infinity a plain division would
		// produce.
		return FVector(X != 0.f ? 1.f / X : BIG_NUMBER, Y != 0.f ? 1.f / Y : BIG_NUMBER, Z != 0.f ? 1.f / Z : BIG_NUMBER);
	}
	FVector BoundToCube(float Radius) const
	{
		return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
	}

	// Lengths and directions

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	float SizeSquared2D() const { return X * X + Y * Y; }

	/** Scales to unit length when longer than the tolerance allows; returns whether it did. */
	bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		// Tolerance is compared against the squared length, not the length.
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}
	/** A unit copy, or the zero vector when too short to give a direction. */
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		// An exactly unit vector is returned as is, without the rounding that InvSqrt could add.
		if (SquareSum == 1.f)
		{
			return *this;
		}
		else if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		// Example: (3,4,0) has SquareSum 25 and Scale 0.2, giving (0.6,0.8,0).
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
	{
		// Z is ignored here and is always 0 in the result.
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			return Z == 0.f ? *this : FVector(X, Y, 0.f);
		}
		else if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.f);
	}
	// No length test, so the caller must ensure the vector is not zero.
	FVector GetUnsafeNormal() const
	{
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	void ToDirectionAndLength(FVector& OutDir, float& OutLength) const
	{
		// The square root is taken once and serves both outputs.
		OutLength = Size();
		if (OutLength > SMALL_NUMBER)
		{
			const float OneOverLength = 1.0f / OutLength;
			OutDir = FVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
		}
		else
		{
			OutDir = FVector(0.f, 0.f, 0.f);
		}
	}
	FVector GetClampedToSize(float Min, float Max) const
	{
		float VecSize = Size();
		// A near-zero vector keeps a zero direction, so it stays zero even when Min is above 0.
		// Example: (6,8,0) with Max 5 has size 10 and direction (0.6,0.8,0), giving (3,4,0).
		const FVector VecDir = (VecSize > SMALL_NUMBER) ? (*this / VecSize) : FVector(0.f, 0.f, 0.f);
		VecSize = FMath::Clamp(VecSize, Min, Max);
		return VecDir * VecSize;
	}
	FVector GetClampedToMaxSize(float MaxSize) const
	{
		// Any MaxSize below KINDA_SMALL_NUMBER, negative values included, yields zero.
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float VSq = SizeSquared();
		// Squared lengths are compared so that a square root is needed only when scaling.
		if (VSq > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq);
			return FVector(X * Scale, Y * Scale, Z * Scale);
		}
		return *this;
	}
	FVector Projection() const
	{
		const float RZ = 1.f / Z;
		return FVector(X * RZ, Y * RZ, 1);
	}
	// Example: (2,3,0) onto (1,0,0) has dot 2 and A|A 1, giving (2,0,0). A need not be unit
	// because the result is divided by A|A.
	FVector ProjectOnTo(const FVector& A) const { return (A * ((*this | A) / (A | A))); }
	// Normal must be unit length; otherwise the result is scaled by its squared length.
	FVector ProjectOnToNormal(const FVector& Normal) const { return (Normal * (*this | Normal)); }
	// Reflects across the plane whose unit normal is MirrorNormal. Example: (1,-1,0) with normal
	// (0,1,0) has dot -1, giving (1,-1,0) - (0,-2,0) = (1,1,0).
	FVector MirrorByVector(const FVector& MirrorNormal) const { return *this - MirrorNormal * (2.f * (*this | MirrorNormal)); }
	/** Rotates about Axis (a unit vector) by AngleDeg, right-handed about the axis. */
	FVector RotateAngleAxis(const float AngleDeg, const FVector& Axis) const
	{
		float S, C;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		const FVector AxisCrossThis = Axis ^ *this;
		const float AxisDotThis = Axis | *this;
		// Rodrigues' rotation formula. Example: (1,0,0) by 90 degrees about (0,0,1) gives C=0, S=1
		// and cross (0,1,0), so the result is (0,1,0).
		return *this * C + AxisCrossThis * S + Axis * (AxisDotThis * (1.f - C));
	}
	// Returns radians in -pi to pi, measured in the XY plane from +X, with negative values on the
	// -Y side.
	float HeadingAngle() const
	{
		FVector PlaneDir = *this;
		PlaneDir.Z = 0.f;
		PlaneDir = PlaneDir.GetSafeNormal();
		// Acos gives only 0 to pi, so the sign of Y picks the half. Example: (0,-5,3) flattens to
		// (0,-1,0), and acos(0) = pi/2 becomes -pi/2.
		float Angle = FMath::Acos(PlaneDir.X);
		if (PlaneDir.Y < 0.0f)
		{
			Angle *= -1.0f;
		}
		return Angle;
	}

	static float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	static float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	// The XY and 2D variants ignore Z; Distance, Dist2D and DistSquared2D are aliases.
	static float DistXY(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquaredXY(V1, V2)); }
	static float Dist2D(const FVector& V1, const FVector& V2) { return DistXY(V1, V2); }
	static float DistSquaredXY(const FVector& V1, const FVector& V2) { return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y); }
	static float DistSquared2D(const FVector& V1, const FVector& V2) { return DistSquaredXY(V1, V2); }
	static bool Parallel(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		// Both inputs should be unit vectors so that the dot product is a cosine. Abs makes
		// opposite directions count as parallel.
		return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static bool Orthogonal(const FVector& Normal1, const FVector& Normal2, float OrthogonalCosineThreshold = THRESH_NORMALS_ARE_ORTHOGONAL)
	{
		return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
	}
	static float PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		// Signed distance, positive on the side the normal points to; it is a true distance only
		// for a unit normal.
		return (Point - PlaneBase) | PlaneNormal;
	}
	static FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
	}
	static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
	{
		// Removes the component along the unit normal. Example: (1,2,3) with normal (0,0,1) gives
		// (1,2,0).
		return V - V.ProjectOnToNormal(PlaneNormal);
	}

	/** The rotation that turns the forward vector to this direction (no roll). */
	CORE_API FRotator Rotation() const;
	CORE_API FRotator ToOrientationRotator() const;
	CORE_API FQuat ToOrientationQuat() const;

	/** "X=%3.3f Y=%3.3f Z=%3.3f". */
	CORE_API FString ToString() const;
	CORE_API FString ToCompactString() const;
	/** Reads the text of ToString; false (and zero) when any of X=, Y=, Z= is missing. */
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FVector& Vector)
	{
		// Combines the three component hashes in X, Y, Z order.
		return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
	}
};

// Lets the scalar come first, so 2.f * V equals V * 2.f.
FORCEINLINE FVector operator*(float Scale, const FVector& V)
{
	return V.operator*(Scale);
}
