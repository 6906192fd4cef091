#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Math/Color.h"
#include "MediaTexture.generated.h"

class FMediaTextureClockSink;
class FMediaTextureSampleQueue;
class UMediaPlayer;

/**
 * The texture a media player's video frames are shown through, as materials sample it. Each frame, after the frame
 * was rendered, it takes the newest frame its player delivered into its own pixel buffer (8-bit BGRA); without a
 * player, or once the player closed, it clears to ClearColor when AutoClear is set.
 */
UCLASS(hidecategories = (Adjustments, Compositing, LevelOfDetail, ImportSettings, Object))
class MEDIAASSETS_API UMediaTexture : public UTexture
{
	GENERATED_BODY()

public:
	UMediaTexture();
	~UMediaTexture() override;

	/** Cleared to ClearColor while no frame is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MediaTexture")
	bool AutoClear = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MediaTexture", meta = (EditCondition = "AutoClear"))
	FLinearColor ClearColor;

	/** Width of the frame shown, in pixels; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetWidth() const;

	/** Height of the frame shown, in pixels; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetHeight() const;

	/** Width over height of the frame shown; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	float GetAspectRatio() const;

	/** The player whose frames are shown (the one set last, else the default one). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	UMediaPlayer* GetMediaPlayer() const;

	/** Shows this player's frames from the next frame on; null shows none. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	void SetMediaPlayer(UMediaPlayer* NewMediaPlayer);

#if WITH_EDITOR
	/** The player saved with the texture, used when the texture loads. */
	void SetDefaultMediaPlayer(UMediaPlayer* NewMediaPlayer);
#endif

	/** Takes the newest delivered frame; the media clock calls it once a frame, after rendering. */
	void TickResource(FTimespan Timecode);

	void UpdateResource() override;
	void PostInitProperties() override;
	void PostLoad() override;
	void BeginDestroy() override;

	/** The pixels shown, row after row; empty before the first frame or clear. */
	STANDIN_TEST_HOOK const TArray<FColor>& GetStandInPixels() const { return Pixels; }
	/** How many frames were taken from the player so far. */
	STANDIN_TEST_HOOK int64 GetStandInFramesShown() const { return FramesShown; }
	/** The timecode the frame shown carried, if it carried one. */
	STANDIN_TEST_HOOK TOptional<FTimecode> GetStandInFrameTimecode() const { return FrameTimecode; }

protected:
	/** The player the texture shows when it loads. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Media")
	UMediaPlayer* MediaPlayer = nullptr;

private:
	void EnsureClockSink();
	void ConnectPlayer(UMediaPlayer* Player);
	void Clear();

	TWeakObjectPtr<UMediaPlayer> CurrentPlayer;
	TWeakObjectPtr<UMediaPlayer> ConnectedPlayer;
	TSharedPtr<FMediaTextureSampleQueue, ESPMode::ThreadSafe> SampleQueue;
	TSharedPtr<FMediaTextureClockSink, ESPMode::ThreadSafe> ClockSink;
	TArray<FColor> Pixels;
	/** The colour the pixels were last cleared to, while no frame was shown since: a clear to it again changes nothing. */
	TOptional<FColor> ClearedTo;
	FIntPoint Dimensions = FIntPoint(0, 0);
	int64 FramesShown = 0;
	TOptional<FTimecode> FrameTimecode;
};
