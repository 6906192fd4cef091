#pragma once

#include "CoreMinimal.h"
#include "NorvoVideoTypes.generated.h"

/** Which video signal of a camera is meant. Default counts as Fill wherever a signal is asked for. */
UENUM(BlueprintType)
enum class ENorvoMediaIOSignal : uint8
{
	Fill = 0,
	Key = 1,
	Default = 2,
};

/** SDI transport type. */
UENUM(BlueprintType, meta = (ToolTip = "SDI transport type."))
enum class ENorvoMediaIOStandardType : uint8
{
	Progressive = 0,
	Interlaced = 1,
	ProgressiveSegmentedFrame = 2,
};

/** Common enum for Bm/Aja OutputPixelFormat */
UENUM(meta = (ToolTip = "Common enum for Bm/Aja OutputPixelFormat"))
enum class ENorvoMediaOutputPixelFormat : uint8
{
	PF_8BIT_YUV = 0 UMETA(DisplayName = "8bit YUV"),
	PF_10BIT_YUV = 1 UMETA(DisplayName = "10bit YUV"),
};

/** Common enum for Bm/Aja SourceColorFormat */
UENUM(BlueprintType, meta = (ToolTip = "Common enum for Bm/Aja SourceColorFormat"))
enum class ENorvoMediaSourceColorFormat : uint8
{
	YUV8 = 0 UMETA(DisplayName = "8bit YUV"),
	YUV10 = 1 UMETA(DisplayName = "10bit YUV"),
};
