#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "TimeSynchronizableMediaSource.h"
#include "BlackmagicMediaSource.generated.h"

struct FStandInCaptureCardSourceOptions;

/** The native format the card keeps an incoming picture in. */
UENUM(BlueprintType)
enum class EBlackmagicMediaSourceColorFormat : uint8
{
	YUV8 UMETA(DisplayName = "8bit YUV"),
	YUV10 UMETA(DisplayName = "10bit YUV"),
};

/** How many audio channels are captured. */
UENUM(BlueprintType)
enum class EBlackmagicMediaAudioChannel : uint8
{
	Stereo2 UMETA(DisplayName = "2 Channels"),
	Surround8 UMETA(DisplayName = "8 Channels"),
};

/** An input of a Blackmagic card, opened by the Blackmagic media player. */
UCLASS(BlueprintType, hidecategories = (Platforms, Object), meta = (MediaIOCustomLayout = "Blackmagic"))
class BLACKMAGICMEDIA_API UBlackmagicMediaSource : public UTimeSynchronizableMediaSource
{
	GENERATED_BODY()

public:
	UBlackmagicMediaSource();

	/** The device, port and video mode of the input. */
	UPROPERTY(EditAnywhere, Category = "Blackmagic", meta = (DisplayName = "Configuration"))
	FMediaIOConfiguration MediaConfiguration;

	/** Where the input's timecode is read from; None reads none. */
	UPROPERTY(EditAnywhere, Category = "Blackmagic")
	EMediaIOTimecodeFormat TimecodeFormat = EMediaIOTimecodeFormat::None;

	UPROPERTY(EditAnywhere, Category = "Audio")
	bool bCaptureAudio = false;

	UPROPERTY(EditAnywhere, Category = "Audio")
	EBlackmagicMediaAudioChannel AudioChannel = EBlackmagicMediaAudioChannel::Surround8;

	UPROPERTY(EditAnywhere, Category = "Audio", meta = (ClampMin = "1", ClampMax = "32"))
	int32 MaxNumAudioFrameBuffer = 8;

	UPROPERTY(EditAnywhere, Category = "Video")
	bool bCaptureVideo = true;

	UPROPERTY(EditAnywhere, Category = "Video")
	EBlackmagicMediaSourceColorFormat ColorFormat = EBlackmagicMediaSourceColorFormat::YUV10;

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
