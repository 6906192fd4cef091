#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Containers/UnrealString.h"

/**
 * Scale, then rotation, then translation. A * B is the transform that applies A first, then B: a child's local
 * transform times its parent's world transform gives the child's world transform.
 */
struct FTransform
{
protected:
	FQuat Rotation;
	FVector Translation;
	FVector Scale3D = FVector(1.f, 1.f, 1.f);

public:
	static CORE_API const FTransform Identity;

	/** The identity transform. */
	FTransform() = default;
	explicit FTransform(const FVector& InTranslation)
		: Translation(InTranslation)
	{
	}
	explicit FTransform(const FQuat& InRotation)
		: Rotation(InRotation)
	{
	}
	explicit FTransform(const FRotator& InRotation)
		: Rotation(InRotation)
	{
	}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation)
		, Translation(InTranslation)
		, Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation)
		, Translation(InTranslation)
		, Scale3D(InScale3D)
	{
	}
	explicit FTransform(ENoInit)
	{
	}
	explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }
	/** From the three axes (columns of scale and rotation) and the origin. */
	CORE_API FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation);

	// Composition

	/** This transform followed by Other. */
	CORE_API FTransform operator*(const FTransform& Other) const;
	void operator*=(const FTransform& Other) { *this = *this * Other; }
	/** This transform followed by a rotation. */
	FTransform operator*(const FQuat& Other) const { return *this * FTransform(Other); }
	void operator*=(const FQuat& Other) { *this = *this * Other; }
	/** Component sums, used to accumulate weighted blends. */
	FTransform operator+(const FTransform& Atom) const { return FTransform(Rotation + Atom.Rotation, Translation + Atom.Translation, Scale3D + Atom.Scale3D); }
	FTransform& operator+=(const FTransform& Atom)
	{
		Translation += Atom.Translation;
		Rotation.X += Atom.Rotation.X;
		Rotation.Y += Atom.Rotation.Y;
		Rotation.Z += Atom.Rotation.Z;
		Rotation.W += Atom.Rotation.W;
		Scale3D += Atom.Scale3D;
		return *this;
	}
	/** Not in the engine's interface; exact, component by component, for code that stores transforms by value. */
	bool operator==(const FTransform& Other) const { return Rotation == Other.Rotation && Translation == Other.Translation && Scale3D == Other.Scale3D; }
	bool operator!=(const FTransform& Other) const { return !(*this == Other); }

	static CORE_API void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B);

	/**
	 * The inverse (rotation inverted, scale reciprocal, zero components staying zero). A transform whose every
	 * scale component is nearly zero has no inverse: the identity is returned.
	 */
	CORE_API FTransform Inverse() const;
	/** This transform expressed relative to Other: this * Other.Inverse() when no scale is negative. */
	CORE_API FTransform GetRelativeTransform(const FTransform& Other) const;
	/** Other expressed relative to this: this.Inverse() * Other. */
	CORE_API FTransform GetRelativeTransformReverse(const FTransform& Other) const;
	void SetToRelativeTransform(const FTransform& ParentTransform) { *this = GetRelativeTransform(ParentTransform); }

	// Applying

	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	FVector InverseTransformPosition(const FVector& V) const { return (Rotation.UnrotateVector(V - Translation)) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FVector InverseTransformVector(const FVector& V) const { return (Rotation.UnrotateVector(V)) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	// Parts

	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& Origin) { Translation = Origin; }
	FVector GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
	FQuat GetRotation() const { return Rotation; }
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
	void MultiplyScale3D(const FVector& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	void SetIdentity()
	{
		Rotation = FQuat::Identity;
		Translation = FVector(0.f, 0.f, 0.f);
		Scale3D = FVector(1.f, 1.f, 1.f);
	}
	void CopyTranslation(const FTransform& Other) { Translation = Other.Translation; }
	void CopyRotation(const FTransform& Other) { Rotation = Other.Rotation; }
	void CopyScale3D(const FTransform& Other) { Scale3D = Other.Scale3D; }
	void ScaleTranslation(const FVector& InScale3D) { Translation *= InScale3D; }
	void ScaleTranslation(float Scale) { Translation *= Scale; }
	void RemoveScaling(float Tolerance = SMALL_NUMBER)
	{
		Scale3D = FVector(1.f, 1.f, 1.f);
		Rotation.Normalize();
	}
	void NormalizeRotation() { Rotation.Normalize(); }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
	float GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
	float GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
	float GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }
	FVector GetScaledAxis(EAxis::Type InAxis) const
	{
		if (InAxis == EAxis::X)
		{
			return TransformVector(FVector(1.f, 0.f, 0.f));
		}
		else if (InAxis == EAxis::Y)
		{
			return TransformVector(FVector(0.f, 1.f, 0.f));
		}
		return TransformVector(FVector(0.f, 0.f, 1.f));
	}
	FVector GetUnitAxis(EAxis::Type InAxis) const
	{
		if (InAxis == EAxis::X)
		{
			return TransformVectorNoScale(FVector(1.f, 0.f, 0.f));
		}
		else if (InAxis == EAxis::Y)
		{
			return TransformVectorNoScale(FVector(0.f, 1.f, 0.f));
		}
		return TransformVectorNoScale(FVector(0.f, 0.f, 1.f));
	}
	bool ContainsNaN() const { return Translation.ContainsNaN() || Rotation.ContainsNaN() || Scale3D.ContainsNaN(); }
	bool IsValid() const
	{
		if (ContainsNaN())
		{
			return false;
		}
		return Rotation.IsNormalized();
	}

	// Comparison

	bool RotationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const { return Rotation.Equals(Other.Rotation, Tolerance); }
	bool TranslationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const { return Translation.Equals(Other.Translation, Tolerance); }
	bool Scale3DEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const { return Scale3D.Equals(Other.Scale3D, Tolerance); }
	/** Rotation (either sign of the quaternion), translation and scale each within Tolerance. */
	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance) && Scale3DEquals(Other, Tolerance);
	}
	bool EqualsNoScale(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance);
	}
	static bool AreRotationsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER) { return A.RotationEquals(B, Tolerance); }
	static bool AreTranslationsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER) { return A.TranslationEquals(B, Tolerance); }
	static bool AreScale3DsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER) { return A.Scale3DEquals(B, Tolerance); }

	// Matrices

	CORE_API FMatrix ToMatrixWithScale() const;
	CORE_API FMatrix ToMatrixNoScale() const;
	CORE_API FMatrix ToInverseMatrixWithScale() const;
	/** Takes scale, rotation and translation from a matrix (negative determinant: X scale negative). */
	CORE_API void SetFromMatrix(const FMatrix& InMatrix);

	// Blending

	/** Translation and scale linearly, rotation along the shortest arc, from Atom1 (Alpha 0) to Atom2 (Alpha 1). */
	CORE_API void Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha);
	void BlendWith(const FTransform& OtherAtom, float Alpha) { Blend(*this, OtherAtom, Alpha); }

	/** 1 / scale per component; components within Tolerance of zero give zero. */
	static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = SMALL_NUMBER)
	{
		FVector SafeReciprocalScale;
		SafeReciprocalScale.X = FMath::Abs(InScale.X) <= Tolerance ? 0.f : 1.f / InScale.X;
		SafeReciprocalScale.Y = FMath::Abs(InScale.Y) <= Tolerance ? 0.f : 1.f / InScale.Y;
		SafeReciprocalScale.Z = FMath::Abs(InScale.Z) <= Tolerance ? 0.f : 1.f / InScale.Z;
		return SafeReciprocalScale;
	}
	static bool AnyHasNegativeScale(const FVector& InScale3D, const FVector& InOtherScale3D)
	{
		return InScale3D.X < 0.f || InScale3D.Y < 0.f || InScale3D.Z < 0.f || InOtherScale3D.X < 0.f || InOtherScale3D.Y < 0.f || InOtherScale3D.Z < 0.f;
	}

	/** "%f,%f,%f|%f,%f,%f|%f,%f,%f": translation, rotation (pitch, yaw, roll), scale. */
	CORE_API FString ToString() const;
	CORE_API FString ToHumanReadableString() const;
	/** Reads the text of ToString; false (and the transform unchanged) when it does not have that form. */
	CORE_API bool InitFromString(const FString& InSourceString);
};
