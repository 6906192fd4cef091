#pragma once

#include "CoreMinimal.h"

/** The render node's frame and segment options, as the process that starts the render gives them. */
namespace NorvoRenderNodeOptions
{
	/**
	 * A whole number as the options carry it: optional blanks, an optional sign, decimal digits and nothing after
	 * them, within 32 bits. Anything else (letters, "12x", an empty sign) is not a number.
	 */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool ParseFrameNumber(const FString& Text, int32& OutValue);

	/** The frame Frame frames after Offset; false when it lies beyond what 32 bits hold. */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool OffsetFrame(int32 Offset, int32 Frame, int32& OutFrame);

	/** A segment number: decimal digits only, so that it can only ever add digits to the output file names. */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool IsSegmentNumber(const FString& Text);

	/** The segment padded on the left with '0' to four characters; a longer one stays whole. */
	NORVOVIRTUALPRODUCTIONEDITOR_API FString PadSegment(const FString& Segment);
}
