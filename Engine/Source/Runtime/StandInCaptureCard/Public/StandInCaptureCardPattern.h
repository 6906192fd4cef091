#pragma once

#include "CoreMinimal.h"

/**
 * The picture a simulated input delivers: colour bars with the frame's timecode written into the top rows as a row
 * of black and white cells (a start mark, then hours, minutes, seconds, frames and the drop-frame flag in binary),
 * so a test can read which frame reached a texture.
 */
struct STANDINCAPTURECARD_API FStandInCaptureCardPattern
{
	/** Cells of the code, including the start mark. */
	static constexpr int32 NumCells = 32;

	/** Writes Size.X * Size.Y texels (8-bit BGRA, rows from the top) into OutPixels; Port tints the bars per input. */
	static void Generate(const FIntPoint& Size, const FTimecode& Timecode, int32 Port, TArray<uint8>& OutPixels);

	/** Reads the timecode back; false when the picture is too small or carries no code. */
	static bool Decode(const FColor* Pixels, const FIntPoint& Size, FTimecode& OutTimecode);

	/** The colour of the bars under the code: what a picture of this port shows at (X, Y) outside the code. */
	static FColor BarColor(int32 X, int32 Width, int32 Port);
};
