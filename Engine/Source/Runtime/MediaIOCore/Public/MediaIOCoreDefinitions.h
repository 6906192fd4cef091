#pragma once

#include "CoreMinimal.h"
#include "Misc/FrameRate.h"
#include "MediaIOCoreDefinitions.generated.h"

/** How a video signal carries its frames. */
UENUM()
enum class EMediaIOStandardType : uint8
{
	Progressive,
	Interlaced,
	ProgressiveSegmentedFrame,
};

/** One video mode of a capture or output device: resolution, frame rate and scan. */
USTRUCT(BlueprintType)
struct MEDIAIOCORE_API FMediaIOMode
{
	GENERATED_BODY()

public:
	FMediaIOMode();

	/** Frames per second; for an interlaced mode the rate of whole frames, half the field rate. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Mode")
	FFrameRate FrameRate;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Mode")
	FIntPoint Resolution;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Mode")
	EMediaIOStandardType Standard;

	/** The device's own identifier of the mode; INDEX_NONE when no mode was chosen. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Mode")
	int32 DeviceModeIdentifier;

	bool operator==(const FMediaIOMode& Other) const;
	bool operator!=(const FMediaIOMode& Other) const { return !(*this == Other); }

	/** The common display name of the mode, for example "1080p25", "1080p29.97", "1080i50" or "1080psf25". */
	FText GetModeName() const;

	bool IsValid() const;
};
