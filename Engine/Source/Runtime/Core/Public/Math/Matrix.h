#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Axis.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Containers/UnrealString.h"

/**
 * A 4x4 matrix for row vectors: a point P maps to P * M, the first three rows are the (scaled) axes and the
 * fourth row is the origin. A * B applies A first, then B.
 */
struct FMatrix
{
	alignas(16) float M[4][4];

	static CORE_API const FMatrix Identity;

	/** The identity matrix. */
	FMatrix() { SetIdentity(); }
	explicit FMatrix(EForceInit)
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				M[Row][Col] = 0.f;
			}
		}
	}
	FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
	{
		M[0][0] = InX.X; M[0][1] = InX.Y; M[0][2] = InX.Z; M[0][3] = 0.0f;
		M[1][0] = InY.X; M[1][1] = InY.Y; M[1][2] = InY.Z; M[1][3] = 0.0f;
		M[2][0] = InZ.X; M[2][1] = InZ.Y; M[2][2] = InZ.Z; M[2][3] = 0.0f;
		M[3][0] = InW.X; M[3][1] = InW.Y; M[3][2] = InW.Z; M[3][3] = 1.0f;
	}

	void SetIdentity()
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				M[Row][Col] = (Row == Col) ? 1.f : 0.f;
			}
		}
	}

	CORE_API FMatrix operator*(const FMatrix& Other) const;
	void operator*=(const FMatrix& Other) { *this = *this * Other; }
	CORE_API FMatrix operator+(const FMatrix& Other) const;
	void operator+=(const FMatrix& Other) { *this = *this + Other; }
	CORE_API FMatrix operator*(float Other) const;
	void operator*=(float Other) { *this = *this * Other; }
	CORE_API bool operator==(const FMatrix& Other) const;
	bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	CORE_API bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

	/** A point through the whole matrix (rotation, scale, translation). */
	FVector TransformPosition(const FVector& V) const
	{
		return FVector(
			V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0] + M[3][0],
			V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1] + M[3][1],
			V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2] + M[3][2]);
	}
	/** A direction through the rotation and scale only. */
	FVector TransformVector(const FVector& V) const
	{
		return FVector(
			V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
			V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
			V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
	}
	FVector InverseTransformPosition(const FVector& V) const { return Inverse().TransformPosition(V); }
	FVector InverseTransformVector(const FVector& V) const { return Inverse().TransformVector(V); }

	CORE_API FMatrix GetTransposed() const;
	CORE_API float Determinant() const;
	/** Determinant of the upper 3x3 (the rotation and scale). */
	CORE_API float RotDeterminant() const;
	/** The inverse; a singular matrix gives the identity. */
	CORE_API FMatrix Inverse() const;
	FMatrix InverseFast() const { return Inverse(); }
	CORE_API FMatrix TransposeAdjoint() const;

	/** Scales the three axis rows to unit length (rows shorter than the tolerance are left alone). */
	CORE_API void RemoveScaling(float Tolerance = SMALL_NUMBER);
	CORE_API FMatrix GetMatrixWithoutScale(float Tolerance = SMALL_NUMBER) const;
	/** Removes the scale from the axis rows and returns it. */
	CORE_API FVector ExtractScaling(float Tolerance = SMALL_NUMBER);
	CORE_API FVector GetScaleVector(float Tolerance = SMALL_NUMBER) const;
	FMatrix RemoveTranslation() const
	{
		FMatrix Result = *this;
		Result.M[3][0] = 0.0f;
		Result.M[3][1] = 0.0f;
		Result.M[3][2] = 0.0f;
		return Result;
	}
	FMatrix ConcatTranslation(const FVector& Translation) const
	{
		FMatrix Result = *this;
		Result.M[3][0] += Translation.X;
		Result.M[3][1] += Translation.Y;
		Result.M[3][2] += Translation.Z;
		return Result;
	}
	bool ContainsNaN() const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (!FMath::IsFinite(M[Row][Col]))
				{
					return true;
				}
			}
		}
		return false;
	}
	void ScaleTranslation(const FVector& Scale3D)
	{
		M[3][0] *= Scale3D.X;
		M[3][1] *= Scale3D.Y;
		M[3][2] *= Scale3D.Z;
	}
	float GetMaximumAxisScale() const
	{
		const float MaxRowScaleSquared = FMath::Max(GetScaledAxis(EAxis::X).SizeSquared(), FMath::Max(GetScaledAxis(EAxis::Y).SizeSquared(), GetScaledAxis(EAxis::Z).SizeSquared()));
		return FMath::Sqrt(MaxRowScaleSquared);
	}

	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const FVector& NewOrigin)
	{
		M[3][0] = NewOrigin.X;
		M[3][1] = NewOrigin.Y;
		M[3][2] = NewOrigin.Z;
	}
	CORE_API FVector GetScaledAxis(EAxis::Type Axis) const;
	void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
	{
		X = GetScaledAxis(EAxis::X);
		Y = GetScaledAxis(EAxis::Y);
		Z = GetScaledAxis(EAxis::Z);
	}
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
	{
		GetScaledAxes(X, Y, Z);
		X.Normalize();
		Y.Normalize();
		Z.Normalize();
	}
	void SetAxis(int32 i, const FVector& Axis)
	{
		check(i >= 0 && i <= 2);
		M[i][0] = Axis.X;
		M[i][1] = Axis.Y;
		M[i][2] = Axis.Z;
	}
	void SetAxes(const FVector* Axis0 = nullptr, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr, const FVector* Origin = nullptr)
	{
		if (Axis0)
		{
			SetAxis(0, *Axis0);
		}
		if (Axis1)
		{
			SetAxis(1, *Axis1);
		}
		if (Axis2)
		{
			SetAxis(2, *Axis2);
		}
		if (Origin)
		{
			SetOrigin(*Origin);
		}
	}
	FVector GetColumn(int32 i) const
	{
		check(i >= 0 && i <= 3);
		return FVector(M[0][i], M[1][i], M[2][i]);
	}

	/** The rotation of the (unscaled) axes. */
	CORE_API FRotator Rotator() const;
	CORE_API FQuat ToQuat() const;

	CORE_API FString ToString() const;
};

/** A rotation (and optional translation) as a matrix. */
struct FQuatRotationTranslationMatrix : public FMatrix
{
	CORE_API FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin);
	static FMatrix Make(const FQuat& Q, const FVector& Origin) { return FQuatRotationTranslationMatrix(Q, Origin); }
};

struct FQuatRotationMatrix : public FQuatRotationTranslationMatrix
{
	FQuatRotationMatrix(const FQuat& Q)
		: FQuatRotationTranslationMatrix(Q, FVector(0.f, 0.f, 0.f))
	{
	}
	static FMatrix Make(const FQuat& Q) { return FQuatRotationMatrix(Q); }
};

struct FRotationTranslationMatrix : public FMatrix
{
	CORE_API FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin);
	static FMatrix Make(const FRotator& Rot, const FVector& Origin) { return FRotationTranslationMatrix(Rot, Origin); }
};

struct FRotationMatrix : public FRotationTranslationMatrix
{
	FRotationMatrix(const FRotator& Rot)
		: FRotationTranslationMatrix(Rot, FVector(0.f, 0.f, 0.f))
	{
	}
	static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	static FMatrix Make(const FQuat& Rot) { return FQuatRotationMatrix(Rot); }
	/** A rotation whose X axis points along XAxis; Y and Z are chosen freely. */
	static CORE_API FMatrix MakeFromX(const FVector& XAxis);
	static CORE_API FMatrix MakeFromY(const FVector& YAxis);
	static CORE_API FMatrix MakeFromZ(const FVector& ZAxis);
	/** A rotation whose X axis points along XAxis, with Z as close to ZAxis as it can be. */
	static CORE_API FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
	static CORE_API FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
	static CORE_API FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
};

struct FScaleMatrix : public FMatrix
{
	FScaleMatrix(float Scale)
		: FScaleMatrix(FVector(Scale, Scale, Scale))
	{
	}
	FScaleMatrix(const FVector& Scale)
	{
		M[0][0] = Scale.X;
		M[1][1] = Scale.Y;
		M[2][2] = Scale.Z;
	}
	static FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};

struct FTranslationMatrix : public FMatrix
{
	FTranslationMatrix(const FVector& Delta) { SetOrigin(Delta); }
	static FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};

/** Scale, then rotation, then translation, in one matrix. */
struct FScaleRotationTranslationMatrix : public FMatrix
{
	CORE_API FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot, const FVector& Origin);
};
