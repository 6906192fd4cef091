/*
 * Converts colours between 8-bit FColor and floating-point FLinearColor, between RGB and HSV, and
 * to and from keyed text and hex strings. Decoding from sRGB uses a 256-entry table that is built
 * once on first use, while encoding to sRGB computes the curve for each channel. Alpha is never
 * gamma-converted in any of these conversions. HSV is stored inside an FLinearColor, with hue in
 * degrees in R, saturation in G and value in B; LinearRGBToHSV and HSVToLinearRGB convert between
 * the two layouts. The FColor Make functions build a linear colour first and then encode it with
 * ToFColor(true).
 */
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Misc/Parse.h"
#include "MathTextParsing.h"
#include <cmath>

using UE::Math::Private::ParseKeyedFloat;
using UE::Math::Private::ParseKeyedInt;

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
const FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
const FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);
const FColor FColor::Orange(243, 156, 18);
const FColor FColor::Purple(169, 7, 228);
const FColor FColor::Turquoise(26, 188, 156);
const FColor FColor::Silver(189, 195, 199);
const FColor FColor::Emerald(46, 204, 113);

namespace
{
	/** Linear value of each 8-bit sRGB code, worked out once. */
	struct FSRGBToLinearTable
	{
		float Values[256];

		FSRGBToLinearTable()
		{
			for (int32 Index = 0; Index < 256; ++Index)
			{
				const double Encoded = Index / 255.0;
				// Codes at or below the threshold use the straight-line part of the sRGB curve and
				// the rest use the power part. Code 0 gives 0 and code 255 gives 1.0.
				Values[Index] = (float)(Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4));
			}
		}
	};

	const FSRGBToLinearTable& SRGBToLinear()
	{
		// A function-local static is built on its first use, so the table is ready even when
		// another static initializer converts a colour first.
		static const FSRGBToLinearTable Table;
		return Table;
	}

	float LinearToSRGB(float Value)
	{
		// This is the inverse of the table's curve for one channel that has already been clamped
		// to [0, 1]; 1.0 encodes to 1.055 - 0.055 = 1.0.
		return Value <= 0.0031308f ? Value * 12.92f : FMath::Pow(Value, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	uint8 HexDigitValue(TCHAR Char)
	{
		return (uint8)FParse::HexDigit(Char);
	}
}

FLinearColor::FLinearColor(const FColor& Color)
{
	const FSRGBToLinearTable& Table = SRGBToLinear();
	R = Table.Values[Color.R];
	G = Table.Values[Color.G];
	B = Table.Values[Color.B];
	// Alpha is scaled linearly, with no curve: 128 maps to about 0.502.
	A = float(Color.A) * (1.0f / 255.0f);
}

FLinearColor::FLinearColor(const FVector& Vector)
	: R(Vector.X)
	, G(Vector.Y)
	, B(Vector.Z)
	, A(1.0f)
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

// Uses a plain 2.2 power instead of the sRGB curve, so code 128 gives about 0.220, where the table
// gives about 0.216.
FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	return FLinearColor(
		FMath::Pow(Color.R / 255.0f, 2.2f),
		FMath::Pow(Color.G / 255.0f, 2.2f),
		FMath::Pow(Color.B / 255.0f, 2.2f),
		Color.A / 255.0f);
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	// Channels are clamped before encoding, so HDR values saturate at 255 and negative values at
	// 0.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}
	// 255.999 rather than 255 so that 1.0 maps to 255 while each code keeps an equal share of the range.
	return FColor(
		(uint8)FMath::FloorToInt(FloatR * 255.999f),
		(uint8)FMath::FloorToInt(FloatG * 255.999f),
		(uint8)FMath::FloorToInt(FloatB * 255.999f),
		(uint8)FMath::FloorToInt(FloatA * 255.999f));
}

// Neither this nor Quantize applies sRGB encoding. Rounding sends 0.5 to 128 (from 127.5), where
// Quantize truncates it to 127.
FColor FLinearColor::QuantizeRound() const
{
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(A * 255.f), 0, 255));
}

FColor FLinearColor::Quantize() const
{
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(A * 255.f), 0, 255));
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
	// A Desaturation of 1 gives full grey. The grey target has zero alpha, so alpha is pulled
	// toward 0 by the same fraction.
	const float Lum = ComputeLuminance();
	return FMath::Lerp(*this, FLinearColor(Lum, Lum, Lum, 0.f), Desaturation);
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	float Hue = 0.f;
	// Grey, where all channels are equal, keeps hue 0.
	if (RGBMax != RGBMin)
	{
		if (RGBMax == R)
		{
			// Adding 360 before fmod keeps the hue in [0, 360) when G is below B. For example, (1,
			// 0, 0.5) gives -30 + 360 = 330.
			Hue = std::fmod((((G - B) / RGBRange) * 60.f) + 360.f, 360.f);
		}
		else if (RGBMax == G)
		{
			Hue = (((B - R) / RGBRange) * 60.f) + 120.f;
		}
		else
		{
			Hue = (((R - G) / RGBRange) * 60.f) + 240.f;
		}
	}
	// Black gets saturation 0, which avoids a division by zero.
	const float Saturation = (RGBMax == 0.f ? 0.f : RGBRange / RGBMax);
	// Value is the largest channel without any scaling, so HDR colours keep a value above 1.
	return FLinearColor(Hue, Saturation, RGBMax, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;

	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = std::floor(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	// The four candidates are the full value V, the floor V(1-S), the falling edge and the rising
	// edge across the current sixth.
	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// Which of the four values each channel takes, per sixth of the hue circle.
	static const uint32 RGBSwizzle[6][3] = {
		{0, 3, 1},
		{2, 0, 1},
		{1, 0, 3},
		{1, 2, 0},
		{3, 1, 0},
		{0, 1, 2},
	};
	// The double modulo also wraps negative hues. Hue -30 gives floor -1 and so sector 5, which is
	// the same as hue 330.
	const int32 Sector = ((((int32)HDiv60Floor) % 6) + 6) % 6;
	return FLinearColor(RGBValues[RGBSwizzle[Sector][0]], RGBValues[RGBSwizzle[Sector][1]], RGBValues[RGBSwizzle[Sector][2]], A);
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
	// Byte hue 255 maps to 360 degrees, which is red again, and 128 maps to about 180.7 degrees.
	return FLinearColor((float)H * 360.0f / 255.0f, (float)S / 255.0f, (float)V / 255.0f).HSVToLinearRGB();
}

FLinearColor FLinearColor::MakeRandomColor()
{
	// FRand is always below 1, so Hue lies in 0 to 254.
	const uint8 Hue = (uint8)(FMath::FRand() * 255.f);
	return MakeFromHSV8(Hue, 255, 255);
}

FLinearColor FLinearColor::MakeFromColorTemperature(float Temp)
{
	// Planckian locus in CIE 1960 UCS (a rational fit valid from 1000 K to 15000 K), then XYZ to linear sRGB.
	Temp = FMath::Clamp(Temp, 1000.0f, 15000.0f);
	const float U = (0.860117757f + 1.54118254e-4f * Temp + 1.28641212e-7f * Temp * Temp) / (1.0f + 8.42420235e-4f * Temp + 7.08145163e-7f * Temp * Temp);
	const float V = (0.317398726f + 4.22806245e-5f * Temp + 4.20481691e-8f * Temp * Temp) / (1.0f - 2.89741816e-5f * Temp + 1.61456053e-7f * Temp * Temp);
	const float X = 3.0f * U / (2.0f * U - 8.0f * V + 4.0f);
	const float Y = 2.0f * V / (2.0f * U - 8.0f * V + 4.0f);
	const float Z = 1.0f - X - Y;
	// Luminance is fixed at 1 and X and Z are scaled from the chromaticity. The RGB result is
	// returned unclamped.
	const float BigY = 1.0f;
	const float BigX = BigY / Y * X;
	const float BigZ = BigY / Y * Z;
	const float Red = 3.2404542f * BigX + -1.5371385f * BigY + -0.4985314f * BigZ;
	const float Green = -0.9692660f * BigX + 1.8760108f * BigY + 0.0415560f * BigZ;
	const float Blue = 0.0556434f * BigX + -0.2040259f * BigY + 1.0572252f * BigZ;
	return FLinearColor(Red, Green, Blue);
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, const float Progress)
{
	const FLinearColor FromHSV = From.LinearRGBToHSV();
	const FLinearColor ToHSV = To.LinearRGBToHSV();

	float FromHue = FromHSV.R;
	float ToHue = ToHSV.R;
	// Go round the hue circle the short way.
	if (FMath::Abs(FromHue - ToHue) > 180.0f)
	{
		// From 350 to 10, To becomes 370. Halfway is 360, which the fmod below wraps to 0.
		if (ToHue > FromHue)
		{
			FromHue += 360.0f;
		}
		else
		{
			ToHue += 360.0f;
		}
	}
	float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
	NewHue = std::fmod(NewHue, 360.0f);
	if (NewHue < 0.0f)
	{
		NewHue += 360.0f;
	}
	const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
	const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
	FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
	// Alpha is lerped directly because the HSV round trip does not carry the inputs' alpha.
	Interpolated.A = FMath::Lerp(From.A, To.A, Progress);
	return Interpolated;
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& InSourceString)
{
	R = G = B = 0.f;
	A = 1.f;
	// Keys are found anywhere in the text, so "(R=1,G=0.5,B=0)" reads with A = 1. After a failure,
	// the channels not yet reached keep their defaults.
	const bool bSuccessful = ParseKeyedFloat(*InSourceString, TEXT("R="), R) && ParseKeyedFloat(*InSourceString, TEXT("G="), G) && ParseKeyedFloat(*InSourceString, TEXT("B="), B);
	ParseKeyedFloat(*InSourceString, TEXT("A="), A);
	return bSuccessful;
}

FLinearColor FColor::ReinterpretAsLinear() const
{
	// No gamma decoding is applied: 128 reads as about 0.502, where the FLinearColor constructor
	// gives about 0.216.
	return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FLinearColor FColor::FromRGBE() const
{
	// An exponent byte of 0 means black, whatever R, G and B hold.
	if (A == 0)
	{
		return FLinearColor::Black;
	}
	// A stores the shared exponent offset by 128. A = 129 gives a scale of 2/255, so R = 128
	// becomes about 1.004.
	const float Scale = (float)std::ldexp(1 / 255.0, A - 128);
	return FLinearColor(R * Scale, G * Scale, B * Scale, 1.0f);
}

FString FColor::ToHex() const
{
	return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

FColor FColor::FromHex(const FString& HexString)
{
	// A leading '#' is skipped, so "#F80" and "F80" read the same.
	const int32 StartIndex = (!HexString.IsEmpty() && HexString[0] == TCHAR('#')) ? 1 : 0;
	const int32 Length = HexString.Len() - StartIndex;
	const TCHAR* Digits = *HexString + StartIndex;

	if (Length == 3 || Length == 4)
	{
		const uint8 NewR = HexDigitValue(Digits[0]);
		const uint8 NewG = HexDigitValue(Digits[1]);
		const uint8 NewB = HexDigitValue(Digits[2]);
		const uint8 NewA = Length == 4 ? HexDigitValue(Digits[3]) : 15;
		// Short forms repeat each digit, so F80 becomes FF, 88 and 00 with alpha FF.
		return FColor((uint8)((NewR << 4) + NewR), (uint8)((NewG << 4) + NewG), (uint8)((NewB << 4) + NewB), (uint8)((NewA << 4) + NewA));
	}
	if (Length == 6 || Length == 8)
	{
		const uint8 NewR = (uint8)((HexDigitValue(Digits[0]) << 4) + HexDigitValue(Digits[1]));
		const uint8 NewG = (uint8)((HexDigitValue(Digits[2]) << 4) + HexDigitValue(Digits[3]));
		const uint8 NewB = (uint8)((HexDigitValue(Digits[4]) << 4) + HexDigitValue(Digits[5]));
		const uint8 NewA = Length == 8 ? (uint8)((HexDigitValue(Digits[6]) << 4) + HexDigitValue(Digits[7])) : 255;
		return FColor(NewR, NewG, NewB, NewA);
	}
	// Any other length gives all four channels zero.
	return FColor(ForceInitToZero);
}

FColor FColor::MakeRandomColor()
{
	return FLinearColor::MakeRandomColor().ToFColor(true);
}

FColor FColor::MakeRedToGreenColorFromScalar(float Scalar)
{
	// Scalar 0 gives pure red, 0.5 gives (255, 255, 0) and 1 gives pure green. Red stays full up
	// to 0.5 while green rises.
	const float RedScalar = FMath::Clamp<float>((1.0f - Scalar) / 0.5f, 0.f, 1.f);
	const float GreenScalar = FMath::Clamp<float>((Scalar / 0.5f), 0.f, 1.f);
	return FColor((uint8)FMath::TruncToInt(255 * RedScalar), (uint8)FMath::TruncToInt(255 * GreenScalar), 0);
}

FColor FColor::MakeFromColorTemperature(float Temp)
{
	return FLinearColor::MakeFromColorTemperature(Temp).ToFColor(true);
}

FString FColor::ToString() const
{
	return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
}

bool FColor::InitFromString(const FString& InSourceString)
{
	int32 ParsedR = 0, ParsedG = 0, ParsedB = 0, ParsedA = 255;
	// Values are read as integers and then clamped, so R=300 stores 255 and R=-5 stores 0. A
	// defaults to 255 when it is missing.
	const bool bSuccessful = ParseKeyedInt(*InSourceString, TEXT("R="), ParsedR) && ParseKeyedInt(*InSourceString, TEXT("G="), ParsedG) && ParseKeyedInt(*InSourceString, TEXT("B="), ParsedB);
	ParseKeyedInt(*InSourceString, TEXT("A="), ParsedA);
	R = (uint8)FMath::Clamp(ParsedR, 0, 255);
	G = (uint8)FMath::Clamp(ParsedG, 0, 255);
	B = (uint8)FMath::Clamp(ParsedB, 0, 255);
	A = (uint8)FMath::Clamp(ParsedA, 0, 255);
	return bSuccessful;
}
