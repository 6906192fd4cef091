/*
 * Holds an orientation as three angles in degrees, with component-wise arithmetic, tolerance
 * comparisons and wrapping. The operators never wrap the stored angles. ClampAxis maps an angle
 * into [0, 360) with fmod, and NormalizeAxis builds on it to give (-180, 180]. Equals,
 * IsNearlyZero, IsZero, Clamp and Normalize all pass through these two. The byte and short
 * packings scale a full turn onto 256 or 65536 steps and mask off the rest.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Axis.h"
#include "Math/Vector.h"
#include "Containers/UnrealString.h"

struct FQuat;

/**
 * An orientation in degrees: Pitch about the right axis (Y, nose up positive), Yaw about the up axis (Z),
 * Roll about the forward axis (X).
 */
struct FRotator
{
	/* Zero defaults make FRotator() the zero rotation. Any float is stored as given, so 370 or -45
	   stays as written until Clamp or Normalize is called. */
	float Pitch = 0.f;
	float Yaw = 0.f;
	float Roll = 0.f;

	static CORE_API const FRotator ZeroRotator;

	FRotator() = default;
	explicit FRotator(float InF)
		: Pitch(InF)
		, Yaw(InF)
		, Roll(InF)
	{
	}
	FRotator(float InPitch, float InYaw, float InRoll)
		: Pitch(InPitch)
		, Yaw(InYaw)
		, Roll(InRoll)
	{
	}
	explicit FRotator(EForceInit)
	{
	}
	explicit CORE_API FRotator(const FQuat& Quat);

	/* Component-wise with no wrapping: Yaw 350 plus Yaw 20 gives 370. */
	FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	FRotator& operator*=(float Scale)
	{
		Pitch *= Scale;
		Yaw *= Scale;
		Roll *= Scale;
		return *this;
	}
	FRotator& operator+=(const FRotator& R)
	{
		Pitch += R.Pitch;
		Yaw += R.Yaw;
		Roll += R.Roll;
		return *this;
	}
	FRotator& operator-=(const FRotator& R)
	{
		Pitch -= R.Pitch;
		Yaw -= R.Yaw;
		Roll -= R.Roll;
		return *this;
	}
	/* Exact per component, so Yaw 0 and Yaw 360 differ here although Equals accepts them. */
	bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	bool operator!=(const FRotator& V) const { return Pitch != V.Pitch || Yaw != V.Yaw || Roll != V.Roll; }

	/** True when every axis differs by at most Tolerance once the difference is brought into (-180, 180]. */
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		/* Example: Yaw 10 against 370 differs by -360, which ClampAxis turns into 0, so that axis
		   passes at any non-negative Tolerance. */
		return (FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance) && (FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance) && (FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance);
	}
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance && FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}
	/* Exact after wrapping, so 360 and -720 count as zero but 1e-6 does not. */
	bool IsZero() const { return (ClampAxis(Pitch) == 0.f) && (ClampAxis(Yaw) == 0.f) && (ClampAxis(Roll) == 0.f); }
	bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	/* Changes this rotator in place and hands back a copy of the result. */
	FRotator Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
	{
		Yaw += DeltaYaw;
		Pitch += DeltaPitch;
		Roll += DeltaRoll;
		return *this;
	}

	/** Each axis in [0, 360). */
	FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	/** Each axis in (-180, 180]. */
	FRotator GetNormalized() const
	{
		FRotator Rot = *this;
		Rot.Normalize();
		return Rot;
	}
	FRotator GetDenormalized() const { return Clamp(); }
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}
	float GetComponentForAxis(EAxis::Type Axis) const;
	CORE_API FRotator GetInverse() const;
	CORE_API FRotator GetEquivalentRotator() const;
	CORE_API void SetClosestToMe(FRotator& MakeClosest) const;
	/* Raw differences without wrapping: Yaw 359 against 1 adds 358, not 2. */
	float GetManhattanDistance(const FRotator& Rotator) const
	{
		return FMath::Abs<float>(Yaw - Rotator.Yaw) + FMath::Abs<float>(Pitch - Rotator.Pitch) + FMath::Abs<float>(Roll - Rotator.Roll);
	}

	/** The forward vector turned by this rotation. */
	CORE_API FVector Vector() const;
	CORE_API FQuat Quaternion() const;
	/** (Roll, Pitch, Yaw) as X, Y, Z. */
	FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	CORE_API FVector RotateVector(const FVector& V) const;
	CORE_API FVector UnrotateVector(const FVector& V) const;

	static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }

	/** An angle brought into [0, 360). */
	static float ClampAxis(float Angle)
	{
		/* std::fmod keeps the sign of Angle, so -90 comes out as -90 and the branch lifts it to
		   270; 725 becomes 5. */
		Angle = std::fmod(Angle, 360.f);
		if (Angle < 0.f)
		{
			Angle += 360.f;
		}
		return Angle;
	}
	/** An angle brought into (-180, 180]. */
	static float NormalizeAxis(float Angle)
	{
		/* 190 becomes -170; 180 stays 180 and -180 wraps to 180, which is why the range is closed
		   at the top. */
		Angle = ClampAxis(Angle);
		if (Angle > 180.f)
		{
			Angle -= 360.f;
		}
		return Angle;
	}
	/* A turn is 256 steps of 1.40625 degrees. The mask wraps out-of-range counts, so -90 gives -64
	   & 0xFF = 192, which DecompressAxisFromByte reads back as 270. */
	static uint8 CompressAxisToByte(float Angle) { return (uint8)(FMath::RoundToInt(Angle * 256.f / 360.f) & 0xFF); }
	static float DecompressAxisFromByte(uint8 Angle) { return (Angle * 360.f / 256.f); }
	/* Same scheme with 65536 steps: 90 packs to 16384 and 360 packs to 0. */
	static uint16 CompressAxisToShort(float Angle) { return (uint16)(FMath::RoundToInt(Angle * 65536.f / 360.f) & 0xFFFF); }
	static float DecompressAxisFromShort(uint16 Angle) { return (Angle * 360.f / 65536.f); }

	/** "P=%f Y=%f R=%f". */
	CORE_API FString ToString() const;
	CORE_API FString ToCompactString() const;
	/** Reads the text of ToString; false (and zero) when any of P=, Y=, R= is missing. */
	CORE_API bool InitFromString(const FString& InSourceString);

	/* Hashes the stored floats, matching operator== rather than Equals, so 0 and 360 may land in
	   different buckets. */
	friend FORCEINLINE uint32 GetTypeHash(const FRotator& Rotator)
	{
		return HashCombine(HashCombine(GetTypeHash(Rotator.Pitch), GetTypeHash(Rotator.Yaw)), GetTypeHash(Rotator.Roll));
	}
};

FORCEINLINE FRotator operator*(float Scale, const FRotator& R)
{
	return R.operator*(Scale);
}

/* Follows the Euler layout: X is Roll, Y is Pitch and Z is Yaw; any other axis value yields 0. */
inline float FRotator::GetComponentForAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return Roll;
	case EAxis::Y:
		return Pitch;
	case EAxis::Z:
		return Yaw;
	default:
		return 0.f;
	}
}
