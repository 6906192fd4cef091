#include "StandInCaptureCardPattern.h"
#include <cstring>

namespace StandInCaptureCardPattern
{
	/** 1010: the start mark that tells a coded picture from any other. */
	const bool StartMark[4] = {true, false, true, false};

	/** Side of a cell in texels: the code spans the width, and at least one texel. */
	int32 CellSize(const FIntPoint& Size)
	{
		return FMath::Max(1, Size.X / FStandInCaptureCardPattern::NumCells);
	}

	/** The cells' bits: the start mark, hours (5 bits), minutes (6), seconds (6), frames (7), drop frame (1). */
	void ToBits(const FTimecode& Timecode, bool OutBits[FStandInCaptureCardPattern::NumCells])
	{
		for (int32 Index = 0; Index < FStandInCaptureCardPattern::NumCells; ++Index)
		{
			OutBits[Index] = false;
		}
		int32 Cursor = 0;
		for (bool Bit : StartMark)
		{
			OutBits[Cursor++] = Bit;
		}
		auto Put = [&OutBits, &Cursor](int32 Value, int32 Bits)
		{
			for (int32 Bit = Bits - 1; Bit >= 0; --Bit)
			{
				OutBits[Cursor++] = ((Value >> Bit) & 1) != 0;
			}
		};
		Put(FMath::Clamp(Timecode.Hours, 0, 31), 5);
		Put(FMath::Clamp(Timecode.Minutes, 0, 63), 6);
		Put(FMath::Clamp(Timecode.Seconds, 0, 63), 6);
		Put(FMath::Clamp(Timecode.Frames, 0, 127), 7);
		OutBits[Cursor++] = Timecode.bDropFrameFormat;
	}
}

FColor FStandInCaptureCardPattern::BarColor(int32 X, int32 Width, int32 Port)
{
	// Eight bars, each port with its own brightness so the inputs of a card look apart.
	static const FColor Bars[8] = {FColor(235, 235, 235), FColor(235, 235, 16), FColor(16, 235, 235), FColor(16, 235, 16),
		FColor(235, 16, 235), FColor(235, 16, 16), FColor(16, 16, 235), FColor(16, 16, 16)};
	const int32 Bar = Width > 0 ? FMath::Clamp(X * 8 / Width, 0, 7) : 0;
	const FColor Base = Bars[Bar];
	const int32 Dim = FMath::Clamp(Port - 1, 0, 15) * 4;
	return FColor((uint8)FMath::Max(0, Base.R - Dim), (uint8)FMath::Max(0, Base.G - Dim), (uint8)FMath::Max(0, Base.B - Dim), 255);
}

void FStandInCaptureCardPattern::Generate(const FIntPoint& Size, const FTimecode& Timecode, int32 Port, TArray<uint8>& OutPixels)
{
	if (Size.X <= 0 || Size.Y <= 0)
	{
		OutPixels.Reset();
		return;
	}
	const SIZE_T RowBytes = (SIZE_T)Size.X * sizeof(FColor);
	OutPixels.SetNumUninitialized((int32)(RowBytes * Size.Y));
	// One row of bars, copied down the picture; then the code cells over the top rows.
	TArray<FColor> Row;
	Row.SetNumUninitialized(Size.X);
	for (int32 X = 0; X < Size.X; ++X)
	{
		Row[X] = BarColor(X, Size.X, Port);
	}
	uint8* Destination = OutPixels.GetData();
	for (int32 Y = 0; Y < Size.Y; ++Y)
	{
		std::memcpy(Destination + RowBytes * Y, Row.GetData(), RowBytes);
	}
	if (Size.X < NumCells)
	{
		return;
	}
	bool Bits[NumCells];
	StandInCaptureCardPattern::ToBits(Timecode, Bits);
	const int32 Cell = StandInCaptureCardPattern::CellSize(Size);
	FColor* Texels = reinterpret_cast<FColor*>(Destination);
	for (int32 Y = 0; Y < FMath::Min(Cell, Size.Y); ++Y)
	{
		for (int32 Index = 0; Index < NumCells; ++Index)
		{
			const FColor Color = Bits[Index] ? FColor(255, 255, 255, 255) : FColor(0, 0, 0, 255);
			for (int32 X = Index * Cell; X < (Index + 1) * Cell; ++X)
			{
				Texels[Y * Size.X + X] = Color;
			}
		}
	}
}

bool FStandInCaptureCardPattern::Decode(const FColor* Pixels, const FIntPoint& Size, FTimecode& OutTimecode)
{
	if (!Pixels || Size.X < NumCells || Size.Y <= 0)
	{
		return false;
	}
	const int32 Cell = StandInCaptureCardPattern::CellSize(Size);
	const int32 SampleY = FMath::Min(Cell, Size.Y) / 2;
	bool Bits[NumCells];
	for (int32 Index = 0; Index < NumCells; ++Index)
	{
		const FColor& Texel = Pixels[SampleY * Size.X + Index * Cell + Cell / 2];
		const int32 Brightness = ((int32)Texel.R + Texel.G + Texel.B) / 3;
		if (Brightness > 40 && Brightness < 215)
		{
			return false;
		}
		Bits[Index] = Brightness >= 128;
	}
	for (int32 Index = 0; Index < 4; ++Index)
	{
		if (Bits[Index] != StandInCaptureCardPattern::StartMark[Index])
		{
			return false;
		}
	}
	int32 Cursor = 4;
	auto Take = [&Bits, &Cursor](int32 Count)
	{
		int32 Value = 0;
		for (int32 Bit = 0; Bit < Count; ++Bit)
		{
			Value = (Value << 1) | (Bits[Cursor++] ? 1 : 0);
		}
		return Value;
	};
	const int32 Hours = Take(5);
	const int32 Minutes = Take(6);
	const int32 Seconds = Take(6);
	const int32 Frames = Take(7);
	const bool bDropFrame = Bits[Cursor] != 0;
	OutTimecode = FTimecode(Hours, Minutes, Seconds, Frames, bDropFrame);
	return true;
}
