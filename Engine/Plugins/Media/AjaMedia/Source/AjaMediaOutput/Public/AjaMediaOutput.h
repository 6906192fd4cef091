#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "MediaOutput.h"
#include "AjaMediaOutput.generated.h"

/** The native format the card sends a picture in. */
UENUM(BlueprintType)
enum class EAjaMediaOutputPixelFormat : uint8
{
	PF_8BIT_YUV UMETA(DisplayName = "8bit YUV"),
	PF_10BIT_YUV UMETA(DisplayName = "10bit YUV"),
};

/** An output of a AJA card; its captures send the captured frames there. */
UCLASS(BlueprintType, meta = (MediaIOCustomLayout = "AJA"))
class AJAMEDIAOUTPUT_API UAjaMediaOutput : public UMediaOutput
{
	GENERATED_BODY()

public:
	UAjaMediaOutput();

	/** The device, port, video mode, key and timing reference of the output. */
	UPROPERTY(EditAnywhere, Category = "AJA", meta = (DisplayName = "Configuration"))
	FMediaIOOutputConfiguration OutputConfiguration;

	/** Where the output's timecode is written; None writes none. */
	UPROPERTY(EditAnywhere, Category = "Output")
	EMediaIOTimecodeFormat TimecodeFormat = EMediaIOTimecodeFormat::None;

	UPROPERTY(EditAnywhere, Category = "Output")
	EAjaMediaOutputPixelFormat PixelFormat = EAjaMediaOutputPixelFormat::PF_8BIT_YUV;

	/** Both fields of an interlaced frame carry the same timecode. */
	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = "Output")
	bool bInterlacedFieldsTimecodeNeedToMatch = false;

	/** Wait for the card's sync before sending a frame. */
	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = "Output")
	bool bWaitForSyncEvent = false;

	/** Send frames from the card's ring buffer. */
	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = "Output")
	bool bOutputWithAutoCirculating = false;

	/** Log a warning when the card drops a frame. */
	UPROPERTY(EditAnywhere, Category = "Debug")
	bool bLogDropFrame = false;

	/** Burn the frame's timecode into the picture. */
	UPROPERTY(EditAnywhere, Category = "Debug")
	bool bEncodeTimecodeInTexel = false;

	bool Validate(FString& FailureReason) const override;
	/** The configuration's resolution. */
	FIntPoint GetRequestedSize() const override;
	EPixelFormat GetRequestedPixelFormat() const override;

protected:
	UMediaCapture* CreateMediaCaptureImpl() override;
};
