/*
 * Lists the studio's fixed video formats as a Blueprint enum. Each value pairs a frame size with a
 * rate and a scan type, shown in its display name and tooltip. The numeric values are set
 * explicitly, so existing entries keep their values when others are added.
 */
#pragma once

#include "CoreMinimal.h"
#include "NorvoVirtualProductionFormat.generated.h"

/** Video formats of the studio. The format settings should be set from this list once it is used. */
UENUM(BlueprintType, meta = (ToolTip = "Video formats of the studio: set the format settings from this once it is used"))
enum class ENorvoVirtualProductionFormat : uint8
{
	ZVPF_1080p24 = 0 UMETA(DisplayName = "1080p24", ToolTip = "1920x1080 HD @ 24 fps progressive scan"),
	ZVPF_1080p25 = 1 UMETA(DisplayName = "1080p25", ToolTip = "1920x1080 HD @ 25 fps progressive scan"),
	ZVPF_2160p25 = 2 UMETA(DisplayName = "2160p25", ToolTip = "3840x2160 UHD @ 25 fps progressive scan"),
	ZVPF_1080i50 = 3 UMETA(DisplayName = "1080i50", ToolTip = "1920x1080 HD @ 50 fps interlace scan. Note timecode will run at 25 fps."),
	/* 29.97 stands for the NTSC rate 30000/1001. */
	ZVPF_1080p2997 = 4 UMETA(DisplayName = "1080p2997", ToolTip = "1920x1080 HD @ 29.97 fps progressive scan"),
	ZVPF_2160p2997 = 5 UMETA(DisplayName = "2160p2997", ToolTip = "3840x2160 UHD @ 29.97 fps progressive scan"),
	ZVPF_1080i5994 = 6 UMETA(DisplayName = "1080i5994", ToolTip = "1920x1080 HD @ 59.94 fps interlace scan. Note drop-frame timecode will run at 30 fps."),
};
