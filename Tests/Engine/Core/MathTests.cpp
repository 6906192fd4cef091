#include "CoreMinimal.h"
#include "Math/UnrealMath.h"
#include <gtest/gtest.h>
#include <cstddef>

namespace
{
	::testing::AssertionResult VectorsNear(const FVector& Expected, const FVector& Actual, float Tolerance = 1e-3f)
	{
		if (Expected.Equals(Actual, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "expected " << TCHAR_TO_UTF8(*Expected.ToString()) << " got " << TCHAR_TO_UTF8(*Actual.ToString());
	}
}

TEST(Math, RoundingAnglesAndSnappingFollowTheEngine)
{
	// Rounding is floor(x + 0.5): halves go up, also below zero.
	EXPECT_EQ(FMath::RoundToInt(2.5f), 3);
	EXPECT_EQ(FMath::RoundToInt(-2.5f), -2);
	EXPECT_EQ(FMath::RoundToInt(-2.6f), -3);
	EXPECT_EQ(FMath::FloorToInt(-1.5f), -2);
	EXPECT_EQ(FMath::CeilToInt(1.2f), 2);
	EXPECT_EQ(FMath::TruncToInt(-1.7f), -1);
	EXPECT_FLOAT_EQ(FMath::Frac(-1.25f), 0.75f);
	EXPECT_FLOAT_EQ(FMath::Fmod(-7.f, 3.f), -1.f);
	EXPECT_FLOAT_EQ(FMath::Fmod(5.f, 0.f), 0.f);
	EXPECT_EQ(FMath::Clamp(12, 0, 10), 10);
	EXPECT_EQ(FMath::DivideAndRoundUp(7, 2), 4);
	EXPECT_EQ(FMath::DivideAndRoundDown(7, 2), 3);
	EXPECT_TRUE(FMath::IsPowerOfTwo(64u));
	EXPECT_FALSE(FMath::IsPowerOfTwo(96u));
	EXPECT_NEAR(FMath::LogX(10.f, 1000.f), 3.f, 1e-5f);
	EXPECT_FLOAT_EQ(FMath::Sqrt(16), 4.f);
	EXPECT_FLOAT_EQ(FMath::GridSnap(7.f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::GridSnap(8.f, 5.f), 10.f);
	EXPECT_FLOAT_EQ(FMath::UnwindDegrees(270.f), -90.f);
	EXPECT_FLOAT_EQ(FMath::UnwindDegrees(-540.f), -180.f);
	EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(350.f, 10.f), 20.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(350.f, -20.f, 20.f), -10.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(90.f, -20.f, 20.f), 20.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(-170.f, -20.f, 20.f), -20.f);
	EXPECT_TRUE(FMath::IsNearlyEqual(1.f, 1.00001f, 1e-4f));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.f, 1.001f, 1e-4f));
	EXPECT_NEAR(FMath::RadiansToDegrees(PI), 180.f, 1e-4f);
}

TEST(Math, RandomNumbersStayInTheirRanges)
{
	bool bSeen[3] = {false, false, false};
	for (int32 Draw = 0; Draw < 2000; ++Draw)
	{
		const int32 Value = FMath::RandRange(3, 5);
		ASSERT_GE(Value, 3);
		ASSERT_LE(Value, 5);
		bSeen[Value - 3] = true;
		const float Unit = FMath::FRand();
		ASSERT_GE(Unit, 0.f);
		ASSERT_LT(Unit, 1.f);
		const float Ranged = FMath::FRandRange(-2.f, 2.f);
		ASSERT_GE(Ranged, -2.f);
		ASSERT_LE(Ranged, 2.f);
	}
	EXPECT_TRUE(bSeen[0] && bSeen[1] && bSeen[2]);
	EXPECT_NEAR(FMath::VRand().Size(), 1.f, 1e-4f);
}

TEST(Math, VectorsTextDirectionsAndNormals)
{
	const FVector V(1.f, -2.5f, 3.f);
	EXPECT_EQ(V.ToString(), TEXT("X=1.000 Y=-2.500 Z=3.000"));
	FVector Parsed;
	ASSERT_TRUE(Parsed.InitFromString(V.ToString()));
	EXPECT_EQ(Parsed, V);
	EXPECT_FALSE(Parsed.InitFromString(TEXT("X=1 Y=2")));

	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_FLOAT_EQ(V | FVector(2.f, 0.f, 1.f), 5.f);
	EXPECT_FLOAT_EQ(FVector(3.f, 4.f, 12.f).Size(), 13.f);
	EXPECT_FLOAT_EQ(FVector(3.f, 4.f, 12.f).Size2D(), 5.f);
	EXPECT_FLOAT_EQ(FVector::Dist(FVector(1.f, 1.f, 1.f), FVector(1.f, 4.f, 5.f)), 5.f);
	EXPECT_EQ(FVector(1e-5f, 0.f, 0.f).GetSafeNormal(), FVector::ZeroVector);
	EXPECT_TRUE(VectorsNear(FVector(0.6f, 0.8f, 0.f), FVector(3.f, 4.f, 0.f).GetSafeNormal(), 1e-6f));
	FVector Tiny(1e-5f, 0.f, 0.f);
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_TRUE(FVector(0.00001f, 0.f, 0.f).IsNearlyZero());
	EXPECT_FALSE(FVector(0.00001f, 0.f, 0.f).IsZero());

	const FRotator Facing = FVector(0.f, 1.f, 1.f).Rotation();
	EXPECT_TRUE(Facing.Equals(FRotator(45.f, 90.f, 0.f), 1e-3f));
	EXPECT_TRUE(VectorsNear(FVector(0.f, 1.f, 0.f), FVector(1.f, 0.f, 0.f).RotateAngleAxis(90.f, FVector::UpVector)));
}

TEST(Math, IntPointsAndVector2D)
{
	const FIntPoint Size(1920, 1080);
	EXPECT_EQ(Size.ToString(), TEXT("X=1920 Y=1080"));
	FIntPoint Parsed;
	ASSERT_TRUE(Parsed.InitFromString(TEXT("X=-3 Y=7")));
	EXPECT_EQ(Parsed, FIntPoint(-3, 7));
	EXPECT_EQ(Size / 2, FIntPoint(960, 540));
	EXPECT_EQ(Size - FIntPoint(20, 80), FIntPoint(1900, 1000));
	EXPECT_NE(Size, FIntPoint::ZeroValue);
	EXPECT_EQ(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(1, 2)));
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));

	const FVector2D Point(1.5f, -2.f);
	EXPECT_EQ(Point.ToString(), TEXT("X=1.500 Y=-2.000"));
	EXPECT_EQ(FVector2D(Size), FVector2D(1920.f, 1080.f));
	EXPECT_EQ(FVector2D(2.5f, -2.5f).IntPoint(), FIntPoint(3, -2));
}

TEST(Math, RotatorsAndQuaternionsConvertBothWays)
{
	// The engine's conventions: yaw turns forward towards right, pitch raises the nose, and the rotation matrix
	// and the quaternion of a rotator agree.
	EXPECT_TRUE(VectorsNear(FVector(0.f, 1.f, 0.f), FRotator(0.f, 90.f, 0.f).Vector()));
	EXPECT_TRUE(VectorsNear(FVector(0.f, 0.f, 1.f), FRotator(90.f, 0.f, 0.f).Vector()));
	EXPECT_TRUE(VectorsNear(FVector(0.f, 0.f, -1.f), FRotator(0.f, 0.f, 90.f).RotateVector(FVector::RightVector)));
	EXPECT_EQ(FRotator(10.f, 20.f, 30.f).ToString(), TEXT("P=10.000000 Y=20.000000 R=30.000000"));

	const FRotator Cases[] = {
		FRotator(0.f, 0.f, 0.f),
		FRotator(0.f, 90.f, 0.f),
		FRotator(30.f, -45.f, 10.f),
		FRotator(-60.f, 170.f, -120.f),
		FRotator(89.f, 10.f, 20.f),
		FRotator(-89.f, -135.f, 179.f),
		FRotator(12.5f, 359.f, -0.25f),
	};
	const FVector Probe(10.f, -20.f, 30.f);
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Rotator.ToString()));
		const FQuat Quat = Rotator.Quaternion();
		EXPECT_NEAR(Quat.Size(), 1.f, 1e-5f);
		EXPECT_TRUE(Quat.Rotator().Equals(Rotator, 1e-2f)) << TCHAR_TO_UTF8(*Quat.Rotator().ToString());
		EXPECT_TRUE(FQuat(Quat.Rotator()).Equals(Quat, 1e-4f));
		EXPECT_TRUE(VectorsNear(FRotationMatrix(Rotator).TransformVector(Probe), Quat.RotateVector(Probe)));
		EXPECT_TRUE(FQuat(FRotationMatrix(Rotator)).Equals(Quat, 1e-4f));
		EXPECT_TRUE(VectorsNear(Probe, Quat.UnrotateVector(Quat.RotateVector(Probe))));
		EXPECT_TRUE(VectorsNear(Probe, Rotator.UnrotateVector(Rotator.RotateVector(Probe))));
		EXPECT_TRUE(VectorsNear(Rotator.Vector(), Quat.GetForwardVector()));
	}

	// A * B applies B first.
	const FQuat Yaw(FVector::UpVector, FMath::DegreesToRadians(90.f));
	const FQuat Pitch(FVector::RightVector, FMath::DegreesToRadians(-90.f));
	EXPECT_TRUE(VectorsNear(FVector(0.f, 0.f, 1.f), (Yaw * Pitch).RotateVector(FVector::ForwardVector)));
	EXPECT_TRUE(VectorsNear(FVector(0.f, 1.f, 0.f), (Pitch * Yaw).RotateVector(FVector::ForwardVector)));
	EXPECT_TRUE((Yaw * Yaw.Inverse()).Equals(FQuat::Identity));
	EXPECT_TRUE(FQuat(-Yaw.X, -Yaw.Y, -Yaw.Z, -Yaw.W).Equals(Yaw));
	EXPECT_FALSE(FQuat(-Yaw.X, -Yaw.Y, -Yaw.Z, -Yaw.W) == Yaw);
	EXPECT_TRUE(FRotator(0.f, 370.f, 0.f).Equals(FRotator(0.f, 10.f, 0.f)));
	EXPECT_FLOAT_EQ(FRotator(0.f, 270.f, -190.f).GetNormalized().Yaw, -90.f);
	EXPECT_FLOAT_EQ(FRotator(0.f, 270.f, -190.f).GetNormalized().Roll, 170.f);
}

TEST(Math, TransformsComposeInvertAndRelate)
{
	// A parent at (100, 0, 0) turned 90 degrees of yaw, and a child 10 units ahead of it in the parent's frame.
	const FTransform Parent(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f));
	const FTransform ChildLocal(FRotator(0.f, 0.f, 0.f), FVector(10.f, 0.f, 0.f));
	const FTransform ChildWorld = ChildLocal * Parent;
	EXPECT_TRUE(VectorsNear(FVector(100.f, 10.f, 0.f), ChildWorld.GetLocation()));
	EXPECT_TRUE(ChildWorld.Rotator().Equals(FRotator(0.f, 90.f, 0.f), 1e-3f));
	EXPECT_TRUE(ChildWorld.GetRelativeTransform(Parent).Equals(ChildLocal, 1e-3f));

	// Non-trivial: rotation on every axis, translation and uniform scale on both sides.
	const FTransform A(FRotator(20.f, 35.f, -10.f), FVector(5.f, -7.f, 12.f), FVector(2.f, 2.f, 2.f));
	const FTransform B(FRotator(-45.f, 120.f, 30.f), FVector(-40.f, 3.f, 8.f), FVector(0.5f, 0.5f, 0.5f));
	const FVector Points[] = {FVector(0.f, 0.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(-30.f, 15.f, 4.f)};
	const FTransform AB = A * B;
	for (const FVector& P : Points)
	{
		EXPECT_TRUE(VectorsNear(B.TransformPosition(A.TransformPosition(P)), AB.TransformPosition(P)));
		EXPECT_TRUE(VectorsNear(P, A.Inverse().TransformPosition(A.TransformPosition(P))));
		EXPECT_TRUE(VectorsNear(P, A.InverseTransformPosition(A.TransformPosition(P))));
		EXPECT_TRUE(VectorsNear(A.TransformVector(P) + A.GetTranslation(), A.TransformPosition(P)));
	}
	EXPECT_TRUE((A * A.Inverse()).Equals(FTransform::Identity, 1e-4f));
	EXPECT_TRUE((A.GetRelativeTransform(B) * B).Equals(A, 1e-3f));
	EXPECT_TRUE(A.GetRelativeTransform(B).Equals(A * B.Inverse(), 1e-3f));
	EXPECT_TRUE(A.GetRelativeTransformReverse(B).Equals(A.Inverse() * B, 1e-3f));

	// A mirrored transform goes through matrices and still composes as the points say.
	const FTransform Mirrored(FRotator(0.f, 30.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(-1.f, 2.f, 1.f));
	const FTransform Composed = Mirrored * B;
	for (const FVector& P : Points)
	{
		EXPECT_TRUE(VectorsNear(B.TransformPosition(Mirrored.TransformPosition(P)), Composed.TransformPosition(P)));
	}

	// No inverse exists for a transform scaled to nothing: the identity stands in.
	const FTransform Collapsed(FRotator(0.f, 45.f, 0.f), FVector(7.f, 8.f, 9.f), FVector(0.f, 0.f, 0.f));
	EXPECT_TRUE(Collapsed.Inverse().Equals(FTransform::Identity));
	EXPECT_TRUE(FTransform().Equals(FTransform::Identity));

	FTransform Read;
	ASSERT_TRUE(Read.InitFromString(A.ToString()));
	EXPECT_TRUE(Read.Equals(A, 1e-3f));
	EXPECT_FALSE(Read.InitFromString(TEXT("1,2,3|4,5|6,7,8")));
	EXPECT_TRUE(FTransform(A.ToMatrixWithScale()).Equals(A, 1e-4f));
}

TEST(Math, LinearColorIsSixteenBytesAndComparesExactly)
{
	static_assert(sizeof(FLinearColor) == 16, "four floats");
	EXPECT_EQ(offsetof(FLinearColor, R), 0u);
	EXPECT_EQ(offsetof(FLinearColor, A), 12u);
	EXPECT_EQ(FLinearColor::Red, FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(FLinearColor::Yellow, FLinearColor(1.f, 1.f, 0.f, 1.f));
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0.f, 0.f, 0.f, 0.f));
	EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1.f));
	const FLinearColor AlmostRed(1.f, 0.f, 0.000001f, 1.f);
	EXPECT_NE(FLinearColor::Red, AlmostRed);
	EXPECT_TRUE(FLinearColor::Red.Equals(AlmostRed));
	EXPECT_NE(FLinearColor::Green, FLinearColor::Yellow);
	EXPECT_EQ(FLinearColor(0.75f, 0.75f, 1.f, 1.f).ToString(), TEXT("(R=0.750000,G=0.750000,B=1.000000,A=1.000000)"));
	FLinearColor Parsed;
	ASSERT_TRUE(Parsed.InitFromString(TEXT("(R=0.25,G=0.5,B=1)")));
	EXPECT_EQ(Parsed, FLinearColor(0.25f, 0.5f, 1.f, 1.f));
}

TEST(Math, ColorConversionsAndByteOrder)
{
	// Channel order in memory is B, G, R, A: the packed value reads 0xAARRGGBB.
	const FColor Color(0x11, 0x22, 0x33, 0x44);
	EXPECT_EQ(Color.DWColor(), 0x44112233u);
	EXPECT_EQ(offsetof(FColor, B), 0u);
	EXPECT_EQ(offsetof(FColor, A), 3u);
	EXPECT_EQ(Color.ToHex(), TEXT("11223344"));
	EXPECT_EQ(Color.ToString(), TEXT("(R=17,G=34,B=51,A=68)"));

	struct FHexCase
	{
		const TCHAR* Hex;
		FColor Expected;
	};
	const FHexCase HexCases[] = {
		{TEXT("#11223344"), FColor(0x11, 0x22, 0x33, 0x44)},
		{TEXT("112233"), FColor(0x11, 0x22, 0x33, 0xFF)},
		{TEXT("F80"), FColor(0xFF, 0x88, 0x00, 0xFF)},
		{TEXT("#F808"), FColor(0xFF, 0x88, 0x00, 0x88)},
		{TEXT("12345"), FColor(0, 0, 0, 0)},
	};
	for (const FHexCase& Case : HexCases)
	{
		EXPECT_EQ(FColor::FromHex(Case.Hex), Case.Expected) << TCHAR_TO_UTF8(Case.Hex);
	}

	// Linear 0.5 is sRGB code 188; without the curve it is 127. sRGB codes come back to linear within a step.
	EXPECT_EQ(FLinearColor(0.5f, 0.f, 1.f, 0.5f).ToFColor(true), FColor(188, 0, 255, 127));
	EXPECT_EQ(FLinearColor(0.5f, 0.f, 1.f, 0.5f).ToFColor(false), FColor(127, 0, 255, 127));
	EXPECT_EQ(FLinearColor(2.f, -1.f, 0.f, 1.f).ToFColor(false), FColor(255, 0, 0, 255));
	for (int32 Code = 0; Code < 256; Code += 15)
	{
		const FColor Original((uint8)Code, (uint8)(255 - Code), 128, (uint8)Code);
		EXPECT_EQ(FLinearColor::FromSRGBColor(Original).ToFColor(true), Original) << Code;
		EXPECT_EQ(FLinearColor(Original), FLinearColor::FromSRGBColor(Original));
	}
	EXPECT_NEAR(FLinearColor::FromSRGBColor(FColor(188, 0, 0)).R, 0.5f, 0.005f);
	EXPECT_EQ(FColor(255, 0, 51, 255).ReinterpretAsLinear(), FLinearColor(1.f, 0.f, 0.2f, 1.f));

	const FLinearColor HSV = FLinearColor(1.f, 0.5f, 0.f, 1.f).LinearRGBToHSV();
	EXPECT_FLOAT_EQ(HSV.R, 30.f);
	EXPECT_TRUE(HSV.HSVToLinearRGB().Equals(FLinearColor(1.f, 0.5f, 0.f, 1.f)));
}

TEST(Math, BoxesRectsAndRandomStreams)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	Box += FVector(1.f, 5.f, -2.f);
	Box += FVector(-3.f, 2.f, 4.f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box, FBox(FVector(-3.f, 2.f, -2.f), FVector(1.f, 5.f, 4.f)));
	EXPECT_EQ(Box.GetCenter(), FVector(-1.f, 3.5f, 1.f));
	EXPECT_TRUE(Box.IsInsideOrOn(FVector(1.f, 5.f, 4.f)));
	EXPECT_FALSE(Box.IsInside(FVector(1.f, 5.f, 4.f)));
	const FBox Turned = Box.TransformBy(FTransform(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f)));
	EXPECT_TRUE(Turned.Equals(FBox(FVector(5.f, -3.f, -2.f), FVector(8.f, 1.f, 4.f)), 1e-3f));
	EXPECT_FALSE(FBox(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f)).Intersect(FBox(FVector(2.f, 2.f, 2.f), FVector(3.f, 3.f, 3.f))));

	const FIntRect Rect(0, 0, 1920, 1080);
	EXPECT_EQ(Rect.Size(), FIntPoint(1920, 1080));
	EXPECT_TRUE(Rect.Contains(FIntPoint(0, 0)));
	EXPECT_FALSE(Rect.Contains(FIntPoint(1920, 10)));

	const FRandomStream First(1234);
	const FRandomStream Second(1234);
	for (int32 Draw = 0; Draw < 100; ++Draw)
	{
		const float Value = First.FRand();
		ASSERT_EQ(Value, Second.FRand());
		ASSERT_GE(Value, 0.f);
		ASSERT_LT(Value, 1.f);
	}
	First.Reset();
	Second.Reset();
	EXPECT_EQ(First.RandRange(0, 1000), Second.RandRange(0, 1000));
}
