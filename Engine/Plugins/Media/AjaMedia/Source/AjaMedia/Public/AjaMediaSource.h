#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "TimeSynchronizableMediaSource.h"
#include "AjaMediaSource.generated.h"

struct FStandInCaptureCardSourceOptions;

/** The native format the card keeps an incoming picture in. */
UENUM(BlueprintType)
enum class EAjaMediaSourceColorFormat : uint8
{
	YUV2_8bit UMETA(DisplayName = "8bit YUV"),
	YUV_10bit UMETA(DisplayName = "10bit YUV"),
};

/** How many audio channels are captured. */
UENUM(BlueprintType)
enum class EAjaMediaAudioChannel : uint8
{
	Channel6 UMETA(DisplayName = "6 Channels"),
	Channel8 UMETA(DisplayName = "8 Channels"),
};

/** An input of a AJA card, opened by the AJA media player. */
UCLASS(BlueprintType, hidecategories = (Platforms, Object), meta = (MediaIOCustomLayout = "AJA"))
class AJAMEDIA_API UAjaMediaSource : public UTimeSynchronizableMediaSource
{
	GENERATED_BODY()

public:
	UAjaMediaSource();

	/** The device, port and video mode of the input. */
	UPROPERTY(EditAnywhere, Category = "AJA", meta = (DisplayName = "Configuration"))
	FMediaIOConfiguration MediaConfiguration;

	/** Where the input's timecode is read from; None reads none. */
	UPROPERTY(EditAnywhere, Category = "AJA")
	EMediaIOTimecodeFormat TimecodeFormat = EMediaIOTimecodeFormat::None;

	/** Capture with the card's ring buffer. */
	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = "AJA")
	bool bCaptureWithAutoCirculating = true;

	UPROPERTY(EditAnywhere, Category = "Ancillary")
	bool bCaptureAncillary = false;

	UPROPERTY(EditAnywhere, Category = "Ancillary", meta = (ClampMin = "1", ClampMax = "32"))
	int32 MaxNumAncillaryFrameBuffer = 8;

	UPROPERTY(EditAnywhere, Category = "Audio")
	bool bCaptureAudio = false;

	UPROPERTY(EditAnywhere, Category = "Audio")
	EAjaMediaAudioChannel AudioChannel = EAjaMediaAudioChannel::Channel8;

	UPROPERTY(EditAnywhere, Category = "Audio", meta = (ClampMin = "1", ClampMax = "32"))
	int32 MaxNumAudioFrameBuffer = 8;

	UPROPERTY(EditAnywhere, Category = "Video")
	bool bCaptureVideo = true;

	UPROPERTY(EditAnywhere, Category = "Video")
	EAjaMediaSourceColorFormat ColorFormat = EAjaMediaSourceColorFormat::YUV_10bit;

	/** The picture is in sRGB: it is converted to linear colour. */
	UPROPERTY(EditAnywhere, Category = "Video", meta = (DisplayName = "Is sRGB Input"))
	bool bIsSRGBInput = false;

	UPROPERTY(EditAnywhere, Category = "Video", meta = (ClampMin = "1", ClampMax = "32"))
	int32 MaxNumVideoFrameBuffer = 8;

	/** Log a warning when the card drops a frame. */
	UPROPERTY(EditAnywhere, Category = "Debug")
	bool bLogDropFrame = false;

	/** Burn the frame's timecode into the picture. */
	UPROPERTY(EditAnywhere, Category = "Debug")
	bool bEncodeTimecodeInTexel = false;

	FString GetUrl() const override;
	/** The configuration names a device, a port and a mode; the reason is logged when not. */
	bool Validate() const override;

	bool GetMediaOption(const FName& Key, bool DefaultValue) const override;
	int64 GetMediaOption(const FName& Key, int64 DefaultValue) const override;
	FString GetMediaOption(const FName& Key, const FString& DefaultValue) const override;
	bool HasMediaOption(const FName& Key) const override;
	using Super::GetMediaOption;

private:
	/** The options the card's player reads, as this source sets them. */
	STANDIN_TEST_HOOK FStandInCaptureCardSourceOptions GetCardOptions() const;
};
