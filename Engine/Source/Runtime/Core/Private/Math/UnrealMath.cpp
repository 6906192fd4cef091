/*
 * Defines the shared constants of the integer points, vectors, rotators, quaternions and matrices,
 * together with their text conversions, the conversions between them, general matrix operations,
 * rotation-matrix builders, interpolation helpers and the random number sources. Rotators hold
 * degrees. FRotator::Quaternion and FQuat::Rotator convert both ways, and FRotator::Vector,
 * FRotationTranslationMatrix and the quaternion matrix share one layout: each row holds a rotated
 * axis and row 3 holds the origin. InitFromString reads the keys in turn, stops at the first
 * required key that is missing, and leaves the later fields at their defaults. There are two
 * random streams. Rand and FRand share one mutex-guarded state that is seeded from the clock at
 * start-up. SRand steps its own atomic seed, which SRandInit sets.
 */
#include "Math/UnrealMath.h"
#include "MathTextParsing.h"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

using UE::Math::Private::ParseKeyedFloat;
using UE::Math::Private::ParseKeyedInt;

// Constants

const FIntPoint FIntPoint::ZeroValue(0, 0);
// NoneValue marks an unset point by putting INDEX_NONE in each component.
const FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);
const FIntVector FIntVector::ZeroValue(0, 0, 0);
const FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);
const FVector2D FVector2D::ZeroVector(0.f, 0.f);
const FVector2D FVector2D::UnitVector(1.f, 1.f);
const FVector2D FVector2D::Unit45Deg(0.70710678118654752440f, 0.70710678118654752440f);
const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::UpVector(0.f, 0.f, 1.f);
const FVector FVector::DownVector(0.f, 0.f, -1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FVector FVector::BackwardVector(-1.f, 0.f, 0.f);
const FVector FVector::RightVector(0.f, 1.f, 0.f);
const FVector FVector::LeftVector(0.f, -1.f, 0.f);
const FVector FVector::XAxisVector(1.f, 0.f, 0.f);
const FVector FVector::YAxisVector(0.f, 1.f, 0.f);
const FVector FVector::ZAxisVector(0.f, 0.f, 1.f);
const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);
const FMatrix FMatrix::Identity;

// Text

FString FIntPoint::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
}

bool FIntPoint::InitFromString(const FString& InSourceString)
{
	X = Y = 0;
	// Y is read only if X was found, so a failure on X leaves Y at 0. ToString writes the same X=
	// and Y= keys.
	return ParseKeyedInt(*InSourceString, TEXT("X="), X) && ParseKeyedInt(*InSourceString, TEXT("Y="), Y);
}

FString FIntVector::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z);
}

bool FIntVector::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0;
	return ParseKeyedInt(*InSourceString, TEXT("X="), X) && ParseKeyedInt(*InSourceString, TEXT("Y="), Y) && ParseKeyedInt(*InSourceString, TEXT("Z="), Z);
}

FString FVector2D::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
}

bool FVector2D::InitFromString(const FString& InSourceString)
{
	X = Y = 0.f;
	return ParseKeyedFloat(*InSourceString, TEXT("X="), X) && ParseKeyedFloat(*InSourceString, TEXT("Y="), Y);
}

FString FVector::ToString() const
{
	// Three decimals only: text read back through InitFromString can differ from the original by
	// up to 0.0005 per axis.
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z);
}

FString FVector::ToCompactString() const
{
	// Axes that are nearly zero are left out, so (0, 2.5, 0) prints V(Y=2.50). A vector that is
	// nearly zero as a whole prints V(0).
	if (IsNearlyZero())
	{
		return FString(TEXT("V(0)"));
	}
	FString ReturnString(TEXT("V("));
	bool bIsEmptyString = true;
	const TCHAR* Names[3] = {TEXT("X"), TEXT("Y"), TEXT("Z")};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// X, Y and Z are read as three consecutive floats starting at X.
		const float Value = (&X)[Index];
		if (!FMath::IsNearlyZero(Value))
		{
			if (!bIsEmptyString)
			{
				ReturnString += TEXT(", ");
			}
			ReturnString += FString::Printf(TEXT("%s=%.2f"), Names[Index], Value);
			bIsEmptyString = false;
		}
	}
	ReturnString += TEXT(")");
	return ReturnString;
}

bool FVector::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	return ParseKeyedFloat(*InSourceString, TEXT("X="), X) && ParseKeyedFloat(*InSourceString, TEXT("Y="), Y) && ParseKeyedFloat(*InSourceString, TEXT("Z="), Z);
}

FString FRotator::ToString() const
{
	return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}

FString FRotator::ToCompactString() const
{
	if (IsNearlyZero())
	{
		return FString(TEXT("R(0)"));
	}
	FString ReturnString(TEXT("R("));
	bool bIsEmptyString = true;
	const TCHAR* Names[3] = {TEXT("P"), TEXT("Y"), TEXT("R")};
	// The angles are copied into an array so that one loop can name and test each of them.
	const float Values[3] = {Pitch, Yaw, Roll};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		if (!FMath::IsNearlyZero(Values[Index]))
		{
			if (!bIsEmptyString)
			{
				ReturnString += TEXT(", ");
			}
			ReturnString += FString::Printf(TEXT("%s=%.2f"), Names[Index], Values[Index]);
			bIsEmptyString = false;
		}
	}
	ReturnString += TEXT(")");
	return ReturnString;
}

bool FRotator::InitFromString(const FString& InSourceString)
{
	Pitch = Yaw = Roll = 0.f;
	return ParseKeyedFloat(*InSourceString, TEXT("P="), Pitch) && ParseKeyedFloat(*InSourceString, TEXT("Y="), Yaw) && ParseKeyedFloat(*InSourceString, TEXT("R="), Roll);
}

FString FQuat::ToString() const
{
	return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W);
}

bool FQuat::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	W = 1.f;
	// W starts at 1 but is a required key here, unlike FVector4, so text without W= fails.
	return ParseKeyedFloat(*InSourceString, TEXT("X="), X) && ParseKeyedFloat(*InSourceString, TEXT("Y="), Y) && ParseKeyedFloat(*InSourceString, TEXT("Z="), Z) && ParseKeyedFloat(*InSourceString, TEXT("W="), W);
}

FString FMatrix::ToString() const
{
	FString Output;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		// %g keeps each entry short, and each row is printed as its own bracketed group of four.
		Output += FString::Printf(TEXT("[%g %g %g %g] "), M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
	}
	return Output;
}

// Conversions between the types

FVector2D::FVector2D(const FVector& V)
	: X(V.X)
	, Y(V.Y)
{
}

FVector FVector2D::SphericalToUnitCartesian() const
{
	const float SinTheta = FMath::Sin(X);
	// X is the polar angle from +Z and Y is the azimuth, both in radians: (PI/2, 0) gives (1,0,0).
	return FVector(FMath::Cos(Y) * SinTheta, FMath::Sin(Y) * SinTheta, FMath::Cos(X));
}

FVector::FVector(const FLinearColor& InColor)
	: X(InColor.R)
	, Y(InColor.G)
	, Z(InColor.B)
{
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FRotator FVector::ToOrientationRotator() const
{
	FRotator R;
	// (1,1,0) gives yaw 45 and pitch 0. (0,0,1) gives yaw 0 and pitch 90. Roll is always 0.
	R.Yaw = FMath::Atan2(Y, X) * (180.f / PI);
	R.Pitch = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)) * (180.f / PI);
	R.Roll = 0.f;
	return R;
}

FQuat FVector::ToOrientationQuat() const
{
	const float YawRad = FMath::Atan2(Y, X);
	const float PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
	float SP, SY, CP, CY;
	FMath::SinCos(&SP, &CP, PitchRad * 0.5f);
	FMath::SinCos(&SY, &CY, YawRad * 0.5f);
	// This matches FRotator::Quaternion with roll 0, built straight from half-angle sines and
	// cosines without an intermediate rotator.
	return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

FVector FRotator::Vector() const
{
	float CP, SP, CY, SY;
	// fmod reduces large angles before the trig calls. Pitch 0 with yaw 90 gives (0,1,0).
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(std::fmod(Pitch, 360.f)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(std::fmod(Yaw, 360.f)));
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	// Yaw about Z, then pitch about the rotated Y (nose up), then roll about the rotated X. Pitch and roll
	// turn the opposite way to a right-handed rotation about their axes, as the engine's left-handed frame does.
	const float HalfDegToRad = PI / 360.f;
	float SP, SY, SR, CP, CY, CR;
	// fmod keeps each angle inside (-360, 360) before halving. Yaw 90 alone gives (0, 0, 0.7071,
	// 0.7071).
	FMath::SinCos(&SP, &CP, std::fmod(Pitch, 360.f) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, std::fmod(Yaw, 360.f) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, std::fmod(Roll, 360.f) * HalfDegToRad);

	FQuat Result;
	Result.X = CR * SP * SY - SR * CP * CY;
	Result.Y = -CR * SP * CY - SR * CP * SY;
	Result.Z = CR * CP * SY - SR * SP * CY;
	Result.W = CR * CP * CY + SR * SP * SY;
	return Result;
}

FVector FRotator::RotateVector(const FVector& V) const
{
	// UnrotateVector below uses the transpose as the inverse, which holds because a rotation
	// matrix has no scale.
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetInverse() const
{
	// The round trip through a quaternion returns one equivalent rotator, not simply the negated
	// angles.
	return Quaternion().Inverse().Rotator();
}

FRotator FRotator::GetEquivalentRotator() const
{
	// This gives a second set of angles for the same orientation: (30, 0, 0) is also (150, 180,
	// 180).
	return FRotator(180.0f - Pitch, Yaw + 180.0f, Roll + 180.0f);
}

void FRotator::SetClosestToMe(FRotator& MakeClosest) const
{
	FRotator OtherChoice = MakeClosest.GetEquivalentRotator();
	const float FirstDiff = GetManhattanDistance(MakeClosest);
	const float SecondDiff = GetManhattanDistance(OtherChoice);
	// MakeClosest switches to the equivalent form only when that form is strictly nearer, so a tie
	// keeps the given angles.
	if (SecondDiff < FirstDiff)
	{
		MakeClosest = OtherChoice;
	}
}

FRotator FQuat::Rotator() const
{
	// Inverse of FRotator::Quaternion. Near straight up or down, yaw and roll turn about the same axis; the
	// whole of that turn is then given to yaw and roll is worked out from what remains.
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.f * (W * Z + X * Y);
	const float YawX = (1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z)));
	// The test equals half the sine of pitch. Past this threshold, twice the test is above
	// 0.999999, so pitch is within about 0.08 degrees of 90 and is snapped to exactly 90.
	const float SingularityThreshold = 0.4999995f;
	const float RadToDeg = 180.f / PI;

	FRotator Result;
	if (SingularityTest < -SingularityThreshold)
	{
		// At either pole, yaw uses the usual formula and roll takes what remains of the combined
		// turn, with opposite signs for the two poles.
		Result.Pitch = -90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else
	{
		// Away from the poles each angle has its own closed form, and pitch is the arcsine of
		// twice the test value.
		Result.Pitch = FMath::Asin(2.f * SingularityTest) * RadToDeg;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FMath::Atan2(-2.f * (W * X + Y * Z), (1.f - 2.f * (FMath::Square(X) + FMath::Square(Y)))) * RadToDeg;
	}
	return Result;
}

FQuat::FQuat(const FMatrix& M)
{
	// Rows of M are the rotated axes, so M is the transpose of the column-vector rotation matrix.
	const float Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
	// The branch follows the largest of the trace and the diagonal entries, so the square root is
	// always taken of a quantity that is not small. The identity matrix takes this branch with S =
	// 0.25, W = 1 and X = Y = Z = 0.
	if (Trace > 0.f)
	{
		const float S = 0.5f / FMath::Sqrt(Trace + 1.f);
		W = 0.25f / S;
		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
	}
	else if (M.M[0][0] > M.M[1][1] && M.M[0][0] > M.M[2][2])
	{
		// X is the largest component here. A turn of 180 degrees about X, with diagonal (1, -1,
		// -1), gives S = 4, X = 1 and the other components 0.
		const float S = 2.f * FMath::Sqrt(1.f + M.M[0][0] - M.M[1][1] - M.M[2][2]);
		W = (M.M[1][2] - M.M[2][1]) / S;
		X = 0.25f * S;
		Y = (M.M[1][0] + M.M[0][1]) / S;
		Z = (M.M[2][0] + M.M[0][2]) / S;
	}
	else if (M.M[1][1] > M.M[2][2])
	{
		const float S = 2.f * FMath::Sqrt(1.f + M.M[1][1] - M.M[0][0] - M.M[2][2]);
		W = (M.M[2][0] - M.M[0][2]) / S;
		X = (M.M[1][0] + M.M[0][1]) / S;
		Y = 0.25f * S;
		Z = (M.M[2][1] + M.M[1][2]) / S;
	}
	else
	{
		const float S = 2.f * FMath::Sqrt(1.f + M.M[2][2] - M.M[0][0] - M.M[1][1]);
		W = (M.M[0][1] - M.M[1][0]) / S;
		X = (M.M[2][0] + M.M[0][2]) / S;
		Y = (M.M[2][1] + M.M[1][2]) / S;
		Z = 0.25f * S;
	}
}

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
	const float NormAB = 1.f;
	// For unit inputs W is 1 plus the cosine and the cross product gives the axis, and normalizing
	// halves the angle. X to Y gives (0,0,1,1), which normalizes to 90 degrees about Z.
	float W = NormAB + FVector::DotProduct(A, B);
	FQuat Result;
	// Below this threshold the vectors point almost opposite, and their cross product is too short
	// to give an axis.
	if (W >= 1e-6f * NormAB)
	{
		Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
	}
	else
	{
		// Opposite directions: turn half a circle about any axis perpendicular to A.
		W = 0.f;
		// The perpendicular is built from the larger of A.X and A.Y, so it does not shrink toward
		// zero when A lies close to one axis.
		Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
	}
	Result.Normalize();
	return Result;
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
	// Same as FindBetweenNormals, but the lengths' product stands in for 1, so the inputs need not
	// be unit length.
	const float NormAB = FMath::Sqrt(A.SizeSquared() * B.SizeSquared());
	float W = NormAB + FVector::DotProduct(A, B);
	FQuat Result;
	if (W >= 1e-6f * NormAB)
	{
		Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
	}
	else
	{
		W = 0.f;
		Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
	}
	Result.Normalize();
	return Result;
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
{
	const float RawCosom = Quat1 | Quat2;
	// Using the absolute cosine and flipping the sign of Scale1 later makes the blend go the short
	// way when the two quaternions have opposite signs.
	const float Cosom = RawCosom >= 0.f ? RawCosom : -RawCosom;
	float Scale0, Scale1;
	// Nearly parallel quaternions use a plain lerp, because sin(Omega) would be too close to zero
	// to divide by.
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.f - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	else
	{
		Scale0 = 1.0f - Slerp;
		Scale1 = Slerp;
	}
	Scale1 = RawCosom >= 0.f ? Scale1 : -Scale1;
	// The result is not normalized, so the plain-lerp branch can return slightly less than unit
	// length.
	return FQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y, Scale0 * Quat1.Z + Scale1 * Quat2.Z, Scale0 * Quat1.W + Scale1 * Quat2.W);
}

// Matrices

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result(ForceInit);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			float Sum = 0.f;
			for (int32 K = 0; K < 4; ++K)
			{
				// Points are row vectors, so v * (this * Other) applies this first and then Other.
				Sum += M[Row][K] * Other.M[K][Col];
			}
			Result.M[Row][Col] = Sum;
		}
	}
	return Result;
}

FMatrix FMatrix::operator+(const FMatrix& Other) const
{
	FMatrix Result(ForceInit);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
		}
	}
	return Result;
}

FMatrix FMatrix::operator*(float Other) const
{
	FMatrix Result(ForceInit);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Row][Col] * Other;
		}
	}
	return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// The comparison is exact. Equals accepts a tolerance instead.
			if (M[Row][Col] != Other.M[Row][Col])
			{
				return false;
			}
		}
	}
	return true;
}

bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result(ForceInit);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Col][Row];
		}
	}
	return Result;
}

float FMatrix::Determinant() const
{
	// Laplace expansion down the first column, using 3x3 minors.
	return M[0][0] * (M[1][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) - M[2][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) + M[3][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2]))
		- M[1][0] * (M[0][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) - M[2][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) + M[3][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2]))
		+ M[2][0] * (M[0][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) - M[1][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) + M[3][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2]))
		- M[3][0] * (M[0][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2]) - M[1][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2]) + M[2][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2]));
}

float FMatrix::RotDeterminant() const
{
	// Only the upper-left 3x3 is used, so translation does not affect the result, and a negative
	// value means a mirrored basis.
	return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) + M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
}

FMatrix FMatrix::Inverse() const
{
	// Gauss-Jordan elimination with partial pivoting, in double for headroom.
	double A[4][8];
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			A[Row][Col] = M[Row][Col];
			A[Row][Col + 4] = (Row == Col) ? 1.0 : 0.0;
		}
	}
	// Each column takes the largest remaining entry as its pivot, which limits rounding error.
	for (int32 Col = 0; Col < 4; ++Col)
	{
		int32 Pivot = Col;
		for (int32 Row = Col + 1; Row < 4; ++Row)
		{
			if (std::fabs(A[Row][Col]) > std::fabs(A[Pivot][Col]))
			{
				Pivot = Row;
			}
		}
		// A pivot below 1e-20 treats the matrix as singular, and Identity is returned without any
		// error signal.
		if (std::fabs(A[Pivot][Col]) < 1e-20)
		{
			return FMatrix::Identity;
		}
		if (Pivot != Col)
		{
			for (int32 K = 0; K < 8; ++K)
			{
				std::swap(A[Pivot][K], A[Col][K]);
			}
		}
		const double InvPivot = 1.0 / A[Col][Col];
		for (int32 K = 0; K < 8; ++K)
		{
			A[Col][K] *= InvPivot;
		}
		// The column is eliminated from every other row, above and below, so no back substitution
		// is needed and the right half ends up as the inverse.
		for (int32 Row = 0; Row < 4; ++Row)
		{
			if (Row != Col && A[Row][Col] != 0.0)
			{
				const double Factor = A[Row][Col];
				for (int32 K = 0; K < 8; ++K)
				{
					A[Row][K] -= Factor * A[Col][K];
				}
			}
		}
	}
	FMatrix Result(ForceInit);
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// The values are narrowed back to float only at the end.
			Result.M[Row][Col] = (float)A[Row][Col + 4];
		}
	}
	return Result;
}

FMatrix FMatrix::TransposeAdjoint() const
{
	// Each row is the cross product of the other two rows of the upper 3x3. Translation is left at
	// zero and M[3][3] is set to 1.
	FMatrix TA(ForceInit);
	TA.M[0][0] = M[1][1] * M[2][2] - M[1][2] * M[2][1];
	TA.M[0][1] = M[1][2] * M[2][0] - M[1][0] * M[2][2];
	TA.M[0][2] = M[1][0] * M[2][1] - M[1][1] * M[2][0];
	TA.M[1][0] = M[2][1] * M[0][2] - M[2][2] * M[0][1];
	TA.M[1][1] = M[2][2] * M[0][0] - M[2][0] * M[0][2];
	TA.M[1][2] = M[2][0] * M[0][1] - M[2][1] * M[0][0];
	TA.M[2][0] = M[0][1] * M[1][2] - M[0][2] * M[1][1];
	TA.M[2][1] = M[0][2] * M[1][0] - M[0][0] * M[1][2];
	TA.M[2][2] = M[0][0] * M[1][1] - M[0][1] * M[1][0];
	TA.M[3][3] = 1.f;
	return TA;
}

void FMatrix::RemoveScaling(float Tolerance)
{
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// Rows whose squared length is below Tolerance are left unscaled.
		const float Scale = (SquareSum - Tolerance) >= 0.f ? FMath::InvSqrt(SquareSum) : 1.0f;
		M[Row][0] *= Scale;
		M[Row][1] *= Scale;
		M[Row][2] *= Scale;
	}
}

FMatrix FMatrix::GetMatrixWithoutScale(float Tolerance) const
{
	FMatrix Result = *this;
	Result.RemoveScaling(Tolerance);
	return Result;
}

FVector FMatrix::ExtractScaling(float Tolerance)
{
	FVector Scale3D(0.f, 0.f, 0.f);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// Unlike GetScaleVector, this also normalizes the rows in place. A row at or below
		// Tolerance keeps its values and reports scale 0.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::Sqrt(SquareSum);
			Scale3D[Row] = Scale;
			const float InvScale = 1.f / Scale;
			M[Row][0] *= InvScale;
			M[Row][1] *= InvScale;
			M[Row][2] *= InvScale;
		}
	}
	return Scale3D;
}

FVector FMatrix::GetScaleVector(float Tolerance) const
{
	FVector Scale3D(1.f, 1.f, 1.f);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// Every starting 1 is overwritten, so a row at or below Tolerance reports 0, not 1.
		Scale3D[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.f;
	}
	return Scale3D;
}

FVector FMatrix::GetScaledAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		// Any other axis value gives a zero vector.
		return FVector(0.f, 0.f, 0.f);
	}
}

FRotator FMatrix::Rotator() const
{
	return ToQuat().Rotator();
}

FQuat FMatrix::ToQuat() const
{
	// Scale is removed first because the quaternion constructor reads the rows as unit axes.
	FQuat Result(GetMatrixWithoutScale());
	Result.Normalize();
	return Result;
}

FQuatRotationTranslationMatrix::FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
{
	// Doubled components let each entry be a single product; for example, 1 - 2(y^2 + z^2) is
	// written as 1 - (YY + ZZ).
	const float X2 = Q.X + Q.X;
	const float Y2 = Q.Y + Q.Y;
	const float Z2 = Q.Z + Q.Z;
	const float XX = Q.X * X2, XY = Q.X * Y2, XZ = Q.X * Z2;
	const float YY = Q.Y * Y2, YZ = Q.Y * Z2, ZZ = Q.Z * Z2;
	const float WX = Q.W * X2, WY = Q.W * Y2, WZ = Q.W * Z2;

	// Each row is where the rotation takes the matching unit axis.
	M[0][0] = 1.0f - (YY + ZZ);
	M[0][1] = XY + WZ;
	M[0][2] = XZ - WY;
	M[0][3] = 0.0f;
	M[1][0] = XY - WZ;
	M[1][1] = 1.0f - (XX + ZZ);
	M[1][2] = YZ + WX;
	M[1][3] = 0.0f;
	M[2][0] = XZ + WY;
	M[2][1] = YZ - WX;
	M[2][2] = 1.0f - (XX + YY);
	M[2][3] = 0.0f;
	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
	M[3][3] = 1.0f;
}

FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
	float SP, SY, SR, CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	// Row 0 is the forward axis, the same (CP*CY, CP*SY, SP) that FRotator::Vector returns.
	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0.f;
	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0.f;
	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0.f;
	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
	M[3][3] = 1.f;
}

FScaleRotationTranslationMatrix::FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot, const FVector& Origin)
{
	const FRotationTranslationMatrix RotationMatrix(Rot, Origin);
	*static_cast<FMatrix*>(this) = RotationMatrix;
	for (int32 Col = 0; Col < 3; ++Col)
	{
		M[0][Col] *= Scale.X;
		M[1][Col] *= Scale.Y;
		M[2][Col] *= Scale.Z;
	}
}

namespace
{
	FMatrix MatrixFromAxes(const FVector& XAxis, const FVector& YAxis, const FVector& ZAxis)
	{
		return FMatrix(XAxis, YAxis, ZAxis, FVector(0.f, 0.f, 0.f));
	}

	/** Any axis not parallel to Direction, to build a frame around it. */
	FVector PickUpAxis(const FVector& Direction)
	{
		// +Z is used unless Direction lies within KINDA_SMALL_NUMBER of vertical, in which case +X
		// is used.
		return (FMath::Abs(Direction.Z) < (1.f - KINDA_SMALL_NUMBER)) ? FVector(0.f, 0.f, 1.f) : FVector(1.f, 0.f, 0.f);
	}
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector UpVector = PickUpAxis(NewX);
	// The cross products are ordered to keep the identity's handedness: MakeFromX((1,0,0)) gives Y
	// = Z ^ X = (0,1,0) and Z = (0,0,1).
	const FVector NewY = (UpVector ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector UpVector = PickUpAxis(NewY);
	const FVector NewX = (NewY ^ UpVector).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector UpVector = PickUpAxis(NewZ);
	// Straight up picks +X as the helper axis, giving X = (0,-1,0) and Y = (1,0,0).
	const FVector NewX = (UpVector ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	FVector Norm = ZAxis.GetSafeNormal();
	// When Z is parallel to X, a fallback axis is used so that the cross product below is not
	// zero.
	if (FMath::IsNearlyEqual(FMath::Abs(NewX | Norm), 1.f))
	{
		Norm = PickUpAxis(NewX);
	}
	const FVector NewY = (Norm ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	FVector Norm = YAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewX | Norm), 1.f))
	{
		Norm = (FMath::Abs(NewX.Z) < (1.f - KINDA_SMALL_NUMBER)) ? FVector(0.f, 1.f, 0.f) : FVector(1.f, 0.f, 0.f);
	}
	const FVector NewZ = (NewX ^ Norm).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	FVector Norm = XAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewZ | Norm), 1.f))
	{
		Norm = (FMath::Abs(NewZ.X) < (1.f - KINDA_SMALL_NUMBER)) ? FVector(1.f, 0.f, 0.f) : FVector(0.f, 1.f, 0.f);
	}
	const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return MatrixFromAxes(NewX, NewY, NewZ);
}

// FMath pieces that need the vector types

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, const float Value)
{
	// With input range (0,10), output range (100,200) and Value 15, the fraction is 1.5. It is
	// clamped here to give 200, while the unclamped version returns 250.
	const float ClampedPct = Clamp<float>(GetRangePct(InputRange.X, InputRange.Y, Value), 0.f, 1.f);
	return Lerp<float>(OutputRange.X, OutputRange.Y, ClampedPct);
}

float FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, const float Value)
{
	return Lerp<float>(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	// A speed of zero or less jumps straight to the target.
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	// Each call moves a fixed fraction of the remaining gap, so the motion slows near the target.
	// Speed 5 with a 0.1 second step covers half the gap.
	const FVector DeltaMove = Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
	return Current + DeltaMove;
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	const FVector Delta = Target - Current;
	const float DeltaM = Delta.Size();
	const float MaxStep = InterpSpeed * DeltaTime;
	// Each call moves a fixed distance: speed 100 with a 0.1 second step moves 10 units, and the
	// result lands on Target once it is within reach. A step of zero or less leaves Current
	// unchanged, unlike VInterpTo.
	if (DeltaM > MaxStep)
	{
		if (MaxStep > 0.f)
		{
			return Current + (Delta / DeltaM) * MaxStep;
		}
		return Current;
	}
	return Target;
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// Zero time or no difference returns Current before the speed is checked.
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	// Normalizing the difference makes the turn go the short way. From yaw 170 to yaw -170 the
	// delta is 20, not -340.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp<float>(DeltaInterpSpeed, 0.f, 1.f);
	return (Current + DeltaMove).GetNormalized();
}

FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	if (Current.Equals(Target))
	{
		return Target;
	}
	// Speed times time is clamped to 1, so a long frame lands exactly on Target.
	return FQuat::Slerp(Current, Target, Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f));
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	// The range is handled around the centre of the allowed arc so that ranges crossing 0 work.
	// Min 350 and max 10 give a half-width of 10 and a centre of 0, so an input of 30 clamps to
	// 10.
	const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);

	if (DeltaFromCenter > MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
	}
	else if (DeltaFromCenter < -MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
	}
	return FRotator::NormalizeAxis(AngleDegrees);
}

float FMath::FixedTurn(float InCurrent, float InDesired, float InDeltaRate)
{
	if (InDeltaRate == 0.f)
	{
		// A zero rate still wraps the current angle through ClampAxis.
		return FRotator::ClampAxis(InCurrent);
	}
	// A rate of a full turn or more reaches the desired angle in one step.
	if (InDeltaRate >= 360.f)
	{
		return FRotator::ClampAxis(InDesired);
	}
	float Result = FRotator::ClampAxis(InCurrent);
	InCurrent = Result;
	InDesired = FRotator::ClampAxis(InDesired);
	if (InCurrent > InDesired)
	{
		// Both angles are compared after ClampAxis, and the turn takes the shorter way, moving at
		// most the absolute rate. From 350 to 10 the turn adds up to 20, passing through 360.
		if (InCurrent - InDesired < 180.f)
		{
			Result -= FMath::Min((InCurrent - InDesired), FMath::Abs(InDeltaRate));
		}
		else
		{
			Result += FMath::Min((InDesired + 360.f - InCurrent), FMath::Abs(InDeltaRate));
		}
	}
	else
	{
		if (InDesired - InCurrent < 180.f)
		{
			Result += FMath::Min((InDesired - InCurrent), FMath::Abs(InDeltaRate));
		}
		else
		{
			Result -= FMath::Min((InCurrent + 360.f - InDesired), FMath::Abs(InDeltaRate));
		}
	}
	return FRotator::ClampAxis(Result);
}

// Random numbers

namespace
{
	std::mutex GRandMutex;
	uint32 GRandState = 1;
	std::atomic<int32> GSRandSeed{0};

	/** A small linear-congruential step; the engine's Rand is as plain, and callers only need a uniform spread. */
	int32 NextRand()
	{
		std::lock_guard<std::mutex> Lock(GRandMutex);
		// Each call advances the shared state under the lock and returns bits 1 to 31 of the new
		// state, so the result is never negative.
		GRandState = GRandState * 1103515245u + 12345u;
		return (int32)((GRandState >> 1) & 0x7fffffff);
	}

	/** Seeded from the clock at start, as the engine seeds its generator while it starts up. */
	struct FRandSeeder
	{
		FRandSeeder()
		{
			GRandState = (uint32)std::chrono::steady_clock::now().time_since_epoch().count() ^ 0x9e3779b9u;
		}
	} GRandSeeder;
}

int32 FMath::Rand()
{
	return NextRand();
}

void FMath::RandInit(int32 Seed)
{
	std::lock_guard<std::mutex> Lock(GRandMutex);
	// Reseeding replays the Rand and FRand sequence from this seed, for every caller that shares
	// the stream.
	GRandState = (uint32)Seed;
}

float FMath::FRand()
{
	// 24 random bits give every float in [0, 1) that has a fixed step, and never 1 itself.
	return (float)((NextRand() >> 7) & 0xFFFFFF) / 16777216.0f;
}

void FMath::SRandInit(int32 Seed)
{
	// Only the SRand seed is set; Rand and FRand are not affected.
	GSRandSeed = Seed;
}

int32 FMath::GetRandSeed()
{
	return GSRandSeed;
}

float FMath::SRand()
{
	// The engine's seeded stream: the seed steps by a fixed multiplier and the bits become a float mantissa.
	int32 Seed = GSRandSeed.load();
	int32 NewSeed;
	// compare_exchange_weak retries when another thread advanced the seed first, so concurrent
	// callers each consume their own step.
	do
	{
		NewSeed = (Seed * 196314165) + 907633515;
	} while (!GSRandSeed.compare_exchange_weak(Seed, NewSeed));
	union
	{
		float F;
		int32 I;
	} Result, Temp;
	const float SRandTemp = 1.0f;
	Temp.F = SRandTemp;
	// Keeps the sign and exponent bits of 1.0 and takes 23 seed bits as the mantissa, which gives
	// a float in [1, 2). Fractional then maps it to [0, 1).
	Result.I = (Temp.I & 0xff800000) | (NewSeed & 0x007fffff);
	return FMath::Fractional(Result.F);
}

FVector FMath::VRand()
{
	FVector Result;
	float L;
	do
	{
		// FRand's [0, 1) range is stretched to [-1, 1) on each axis.
		Result.X = FRand() * 2.f - 1.f;
		Result.Y = FRand() * 2.f - 1.f;
		Result.Z = FRand() * 2.f - 1.f;
		L = Result.SizeSquared();
	} while (L > 1.0f || L < KINDA_SMALL_NUMBER);
	return Result * (1.0f / FMath::Sqrt(L));
}
