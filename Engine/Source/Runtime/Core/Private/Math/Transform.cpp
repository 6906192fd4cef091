/*
 * Implements the transform type, which holds a quaternion rotation, a translation and a per-axis
 * scale. It covers composition, inversion, relative transforms, matrix conversion, blending and
 * text round trips. Composition and GetRelativeTransform work on the three parts directly unless a
 * scale is negative. In that case they multiply full matrices and rebuild the parts through the
 * local helper, because a reflection cannot be held in a quaternion. ToMatrixWithScale scales the
 * rotation rows, and SetFromMatrix undoes that, folding any reflection into the X scale. ToString
 * writes translation, rotator and scale separated by bars, which is the layout InitFromString
 * reads back.
 */
#include "Math/Transform.h"

const FTransform FTransform::Identity(FQuat(0.f, 0.f, 0.f, 1.f), FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));

namespace
{
	/**
	 * Builds a transform from the product of two matrices when a negative scale is involved, where quaternion
	 * maths cannot carry the reflection: the scale is the one asked for and the rotation is what remains once the
	 * axes are unscaled and the reflected ones turned back.
	 */
	void ConstructTransformFromMatrixWithDesiredScale(const FMatrix& AMatrix, const FMatrix& BMatrix, const FVector& DesiredScale, FTransform& OutTransform)
	{
		FMatrix M = AMatrix * BMatrix;
		M.RemoveScaling();

		const FVector SignedScale = DesiredScale.GetSignVector();
		// Multiplying each unit axis by the sign of its desired scale takes out the reflection
		// that the scale signs will carry, before the quaternion is read.
		M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
		M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
		M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);

		FQuat Rotation(M);
		Rotation.Normalize();
		// The translation is read from the matrix product, so it already includes A's translation
		// carried through B.
		OutTransform.SetComponents(Rotation, M.GetOrigin(), DesiredScale);
	}
}

FTransform::FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation)
{
	// InX, InY and InZ become the matrix axes and InTranslation its origin. SetFromMatrix then
	// splits them into scale, rotation and translation.
	SetFromMatrix(FMatrix(InX, InY, InZ, InTranslation));
}

FTransform FTransform::operator*(const FTransform& Other) const
{
	FTransform Output;
	Multiply(&Output, this, &Other);
	return Output;
}

void FTransform::Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
{
	// A negative scale on either side sends the whole product through matrices. The result's scale
	// is still the per-axis product.
	if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
	{
		ConstructTransformFromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(), A->Scale3D * B->Scale3D, *OutTransform);
		return;
	}

	// A first, then B: rotations compose as B * A, A's translation goes through B's scale and rotation.
	const FQuat Rotation = B->Rotation * A->Rotation;
	const FVector Scale3D = A->Scale3D * B->Scale3D;
	// For example, take A's translation (1,0,0), B's scale 2, B's rotation 90 degrees about Z and
	// B's translation (0,0,5). A's translation becomes (2,0,0), then (0,2,0) after rotation, then
	// (0,2,5).
	const FVector Translation = B->Rotation.RotateVector(B->Scale3D * A->Translation) + B->Translation;
	OutTransform->Rotation = Rotation;
	OutTransform->Scale3D = Scale3D;
	OutTransform->Translation = Translation;
}

FTransform FTransform::Inverse() const
{
	// Scale counts as present if any axis exceeds SMALL_NUMBER, so only a transform with all three
	// scales near zero returns Identity.
	const bool bHasScale = FMath::Abs(Scale3D.X) > SMALL_NUMBER || FMath::Abs(Scale3D.Y) > SMALL_NUMBER || FMath::Abs(Scale3D.Z) > SMALL_NUMBER;
	if (!bHasScale)
	{
		return FTransform::Identity;
	}
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D, SMALL_NUMBER);
	// Undoes the translation through the inverse scale and then the inverse rotation. Scale 2 and
	// translation (4,0,0) with no rotation give (-2,0,0).
	const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
	return FTransform(InvRotation, InvTranslation, InvScale3D);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	FTransform Result;
	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		// The desired scale is this scale divided by Other's, so (2,2,-2) relative to (1,1,2)
		// gives (2,2,-1). The matrix product is this one times Other's inverse.
		const FVector DesiredScale = Scale3D * GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
		ConstructTransformFromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(), DesiredScale, Result);
		return Result;
	}

	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
	Result.Scale3D = Scale3D * SafeRecipScale3D;
	// If Other's rotation is not normalized, Identity is returned instead of a relative transform.
	if (!Other.Rotation.IsNormalized())
	{
		return FTransform::Identity;
	}
	const FQuat InverseRotation = Other.Rotation.Inverse();
	Result.Rotation = InverseRotation * Rotation;
	// Translation is moved into Other's frame: Other's origin is subtracted, the result is
	// unrotated, and then it is divided by Other's scale.
	Result.Translation = InverseRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
	return Result;
}

FTransform FTransform::GetRelativeTransformReverse(const FTransform& Other) const
{
	FTransform Result;
	// Expresses Other relative to this one: scale is Other's divided by this, rotation is Other's
	// times this one's inverse. There is no negative-scale path here.
	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Scale3D, SMALL_NUMBER);
	Result.Scale3D = Other.Scale3D * SafeRecipScale3D;
	Result.Rotation = Other.Rotation * Rotation.Inverse();
	Result.Translation = Other.Translation - Result.Scale3D * Result.Rotation.RotateVector(Translation);
	return Result;
}

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix Result = FQuatRotationTranslationMatrix(Rotation, Translation);
	// Each of the first three rows holds one rotated axis, so row 0 times Scale3D.X scales the X
	// axis. Row 3, the translation, is left as it is.
	for (int32 Col = 0; Col < 3; ++Col)
	{
		Result.M[0][Col] *= Scale3D.X;
		Result.M[1][Col] *= Scale3D.Y;
		Result.M[2][Col] *= Scale3D.Z;
	}
	return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FQuatRotationTranslationMatrix(Rotation, Translation);
}

FMatrix FTransform::ToInverseMatrixWithScale() const
{
	return ToMatrixWithScale().Inverse();
}

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
	FMatrix M = InMatrix;
	Scale3D = M.ExtractScaling();
	if (InMatrix.Determinant() < 0.f)
	{
		// A reflection cannot be a rotation: carry it as a negative X scale.
		Scale3D.X *= -1.f;
		// A mirrored scale such as (-1,1,1) is read back as scale (-1,1,1) with identity rotation,
		// because flipping row 0 turns it into a pure rotation.
		M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
	}
	Rotation = FQuat(M);
	Rotation.Normalize();
	Translation = InMatrix.GetOrigin();
}

void FTransform::Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha)
{
	const float ZeroWeightThreshold = 0.00001f;
	// Weights within 0.00001 of either end copy that input exactly and skip the lerp and the
	// renormalization.
	if (Alpha <= ZeroWeightThreshold)
	{
		*this = Atom1;
	}
	else if (Alpha >= 1.f - ZeroWeightThreshold)
	{
		*this = Atom2;
	}
	else
	{
		Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
		Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
		Rotation = FQuat::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha);
		Rotation.Normalize();
	}
}

FString FTransform::ToString() const
{
	const FRotator R(Rotator());
	return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}

FString FTransform::ToHumanReadableString() const
{
	// Lines end in CRLF, and the format differs from ToString, so InitFromString cannot read this
	// text.
	FString Output = TEXT("Rotation: ");
	Output += Rotator().ToString();
	Output += TEXT("\r\nTranslation: ");
	Output += Translation.ToString();
	Output += TEXT("\r\nScale3D: ");
	Output += Scale3D.ToString();
	Output += TEXT("\r\n");
	return Output;
}

namespace
{
	bool ParseThreeNumbers(const FString& Text, float& OutA, float& OutB, float& OutC)
	{
		TArray<FString> Parts;
		// Empty parts are kept, so "1,,2" gives three parts and then fails on the empty middle
		// one.
		Text.ParseIntoArray(Parts, TEXT(","), false);
		if (Parts.Num() != 3)
		{
			return false;
		}
		float* Outputs[3] = {&OutA, &OutB, &OutC};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FString Part = Parts[Index].TrimStartAndEnd();
			// Each part is trimmed first, so " 1.5 " is accepted.
			if (Part.IsEmpty() || !Part.IsNumeric())
			{
				return false;
			}
			*Outputs[Index] = FCString::Atof(*Part);
		}
		return true;
	}
}

bool FTransform::InitFromString(const FString& InSourceString)
{
	TArray<FString> ComponentStrings;
	// Empty pieces are culled here, so "a||b|c" still yields three components.
	InSourceString.ParseIntoArray(ComponentStrings, TEXT("|"), true);
	if (ComponentStrings.Num() != 3)
	{
		return false;
	}
	FVector ParsedTranslation;
	FRotator ParsedRotation;
	FVector ParsedScale;
	if (!ParseThreeNumbers(ComponentStrings[0], ParsedTranslation.X, ParsedTranslation.Y, ParsedTranslation.Z)
		|| !ParseThreeNumbers(ComponentStrings[1], ParsedRotation.Pitch, ParsedRotation.Yaw, ParsedRotation.Roll)
		|| !ParseThreeNumbers(ComponentStrings[2], ParsedScale.X, ParsedScale.Y, ParsedScale.Z))
	{
		return false;
	}
	// The transform is changed only after all nine numbers have parsed, so a failed parse leaves
	// it untouched.
	SetComponents(FQuat(ParsedRotation), ParsedTranslation, ParsedScale);
	return true;
}
