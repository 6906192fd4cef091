#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

struct FColor;
struct FVector;

/** How the 8-bit channels of an FColor relate to linear light. */
enum class EGammaSpace : uint8
{
	Linear,
	Pow22,
	sRGB,
	Invalid,
};

/**
 * A colour in linear space, one float per channel. Four floats and nothing else (16 bytes), so arrays of them
 * can be handed to code that expects packed RGBA floats. == compares exactly; Equals takes a tolerance.
 */
struct FLinearColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 0.f;

	static CORE_API const FLinearColor White;
	static CORE_API const FLinearColor Gray;
	static CORE_API const FLinearColor Black;
	static CORE_API const FLinearColor Transparent;
	static CORE_API const FLinearColor Red;
	static CORE_API const FLinearColor Green;
	static CORE_API const FLinearColor Blue;
	static CORE_API const FLinearColor Yellow;

	FLinearColor() = default;
	explicit FLinearColor(EForceInit)
	{
	}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f)
		: R(InR)
		, G(InG)
		, B(InB)
		, A(InA)
	{
	}
	/** From an 8-bit colour in sRGB space (alpha stays linear). */
	CORE_API FLinearColor(const FColor& Color);
	/** X, Y, Z as R, G, B; alpha 1. */
	explicit CORE_API FLinearColor(const FVector& Vector);

	float& Component(int32 Index) { return (&R)[Index]; }
	const float& Component(int32 Index) const { return (&R)[Index]; }

	FLinearColor operator+(const FLinearColor& ColorB) const { return FLinearColor(R + ColorB.R, G + ColorB.G, B + ColorB.B, A + ColorB.A); }
	FLinearColor& operator+=(const FLinearColor& ColorB)
	{
		R += ColorB.R;
		G += ColorB.G;
		B += ColorB.B;
		A += ColorB.A;
		return *this;
	}
	FLinearColor operator-(const FLinearColor& ColorB) const { return FLinearColor(R - ColorB.R, G - ColorB.G, B - ColorB.B, A - ColorB.A); }
	FLinearColor& operator-=(const FLinearColor& ColorB)
	{
		R -= ColorB.R;
		G -= ColorB.G;
		B -= ColorB.B;
		A -= ColorB.A;
		return *this;
	}
	FLinearColor operator*(const FLinearColor& ColorB) const { return FLinearColor(R * ColorB.R, G * ColorB.G, B * ColorB.B, A * ColorB.A); }
	FLinearColor& operator*=(const FLinearColor& ColorB)
	{
		R *= ColorB.R;
		G *= ColorB.G;
		B *= ColorB.B;
		A *= ColorB.A;
		return *this;
	}
	FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	FLinearColor& operator*=(float Scalar)
	{
		R *= Scalar;
		G *= Scalar;
		B *= Scalar;
		A *= Scalar;
		return *this;
	}
	FLinearColor operator/(const FLinearColor& ColorB) const { return FLinearColor(R / ColorB.R, G / ColorB.G, B / ColorB.B, A / ColorB.A); }
	FLinearColor& operator/=(const FLinearColor& ColorB)
	{
		R /= ColorB.R;
		G /= ColorB.G;
		B /= ColorB.B;
		A /= ColorB.A;
		return *this;
	}
	FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	FLinearColor& operator/=(float Scalar)
	{
		const float InvScalar = 1.0f / Scalar;
		R *= InvScalar;
		G *= InvScalar;
		B *= InvScalar;
		A *= InvScalar;
		return *this;
	}

	/** Exact comparison of all four channels. */
	bool operator==(const FLinearColor& ColorB) const { return R == ColorB.R && G == ColorB.G && B == ColorB.B && A == ColorB.A; }
	bool operator!=(const FLinearColor& Other) const { return R != Other.R || G != Other.G || B != Other.B || A != Other.A; }
	bool Equals(const FLinearColor& ColorB, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - ColorB.R) < Tolerance && FMath::Abs(G - ColorB.G) < Tolerance && FMath::Abs(B - ColorB.B) < Tolerance && FMath::Abs(A - ColorB.A) < Tolerance;
	}

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
	}
	FLinearColor CopyWithNewOpacity(float NewOpacicty) const
	{
		FLinearColor NewCopy = *this;
		NewCopy.A = NewOpacicty;
		return NewCopy;
	}
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	float ComputeLuminance() const { return R * 0.2126f + G * 0.7152f + B * 0.0722f; }
	float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	bool IsAlmostBlack() const { return FMath::Square(R) < DELTA && FMath::Square(G) < DELTA && FMath::Square(B) < DELTA; }
	CORE_API FLinearColor Desaturate(float Desaturation) const;
	static float Dist(const FLinearColor& V1, const FLinearColor& V2)
	{
		return FMath::Sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) + FMath::Square(V2.A - V1.A));
	}

	/** To 8 bits per channel, clamped to [0, 1]; bSRGB applies the sRGB curve to R, G and B. */
	CORE_API FColor ToFColor(const bool bSRGB) const;
	/** 8 bits per channel without any curve, rounding to nearest. */
	CORE_API FColor QuantizeRound() const;
	CORE_API FColor Quantize() const;
	/** Hue in degrees (R), saturation (G), value (B), alpha unchanged. */
	CORE_API FLinearColor LinearRGBToHSV() const;
	CORE_API FLinearColor HSVToLinearRGB() const;

	static CORE_API FLinearColor FromSRGBColor(const FColor& Color);
	static CORE_API FLinearColor FromPow22Color(const FColor& Color);
	static CORE_API FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
	static CORE_API FLinearColor MakeRandomColor();
	static CORE_API FLinearColor MakeFromColorTemperature(float Temp);
	static CORE_API FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, const float Progress);

	/** "(R=%f,G=%f,B=%f,A=%f)". */
	CORE_API FString ToString() const;
	/** Reads R=, G=, B= (all required) and A= (optional, 1 when missing). */
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FLinearColor& LinearColor)
	{
		return HashCombine(HashCombine(GetTypeHash(LinearColor.R), GetTypeHash(LinearColor.G)), HashCombine(GetTypeHash(LinearColor.B), GetTypeHash(LinearColor.A)));
	}
};

static_assert(sizeof(FLinearColor) == 16, "FLinearColor is four packed floats");

FORCEINLINE FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color.operator*(Scalar);
}

/**
 * An 8-bit-per-channel colour, usually in sRGB space. The bytes lie in memory as B, G, R, A, so the packed
 * 32-bit value (DWColor) reads as 0xAARRGGBB on a little-endian machine.
 */
struct FColor
{
	union
	{
		struct
		{
			uint8 B;
			uint8 G;
			uint8 R;
			uint8 A;
		};
		uint32 AlignmentDummy;
	};

	static CORE_API const FColor White;
	static CORE_API const FColor Black;
	static CORE_API const FColor Transparent;
	static CORE_API const FColor Red;
	static CORE_API const FColor Green;
	static CORE_API const FColor Blue;
	static CORE_API const FColor Yellow;
	static CORE_API const FColor Cyan;
	static CORE_API const FColor Magenta;
	static CORE_API const FColor Orange;
	static CORE_API const FColor Purple;
	static CORE_API const FColor Turquoise;
	static CORE_API const FColor Silver;
	static CORE_API const FColor Emerald;

	FColor()
		: AlignmentDummy(0)
	{
	}
	explicit FColor(EForceInit)
		: AlignmentDummy(0)
	{
	}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255)
		: B(InB)
		, G(InG)
		, R(InR)
		, A(InA)
	{
	}
	/** From the packed value 0xAARRGGBB. */
	explicit FColor(uint32 InColor)
		: AlignmentDummy(InColor)
	{
	}

	uint32& DWColor() { return AlignmentDummy; }
	const uint32& DWColor() const { return AlignmentDummy; }

	bool operator==(const FColor& C) const { return DWColor() == C.DWColor(); }
	bool operator!=(const FColor& C) const { return DWColor() != C.DWColor(); }
	/** Saturating add of every channel. */
	void operator+=(const FColor& C)
	{
		R = (uint8)FMath::Min((int32)R + (int32)C.R, 255);
		G = (uint8)FMath::Min((int32)G + (int32)C.G, 255);
		B = (uint8)FMath::Min((int32)B + (int32)C.B, 255);
		A = (uint8)FMath::Min((int32)A + (int32)C.A, 255);
	}

	FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
	/** Each channel divided by 255, without any curve. */
	CORE_API FLinearColor ReinterpretAsLinear() const;
	CORE_API FLinearColor FromRGBE() const;

	/** "RRGGBBAA" in upper-case hexadecimal. */
	CORE_API FString ToHex() const;
	/** Reads RGB, RGBA, RRGGBB or RRGGBBAA, with or without a leading '#'; anything else gives black with alpha 0. */
	static CORE_API FColor FromHex(const FString& HexString);
	static CORE_API FColor MakeRandomColor();
	static CORE_API FColor MakeRedToGreenColorFromScalar(float Scalar);
	static CORE_API FColor MakeFromColorTemperature(float Temp);

	uint32 ToPackedARGB() const { return (A << 24) | (R << 16) | (G << 8) | (B << 0); }
	uint32 ToPackedABGR() const { return (A << 24) | (B << 16) | (G << 8) | (R << 0); }
	uint32 ToPackedRGBA() const { return (R << 24) | (G << 16) | (B << 8) | (A << 0); }
	uint32 ToPackedBGRA() const { return (B << 24) | (G << 16) | (R << 8) | (A << 0); }

	/** "(R=%i,G=%i,B=%i,A=%i)". */
	CORE_API FString ToString() const;
	/** Reads R=, G=, B= (all required) and A= (optional, 255 when missing). */
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FColor& Color)
	{
		return Color.DWColor();
	}
};

static_assert(sizeof(FColor) == 4, "FColor is four bytes");
