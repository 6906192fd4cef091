#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "MediaTexture.generated.h"

/**
 * The texture a media player's video frames are shown through, as materials sample it. No player plays here yet:
 * the texture holds its clear colour.
 */
UCLASS(hidecategories = (Adjustments, Compositing, LevelOfDetail, ImportSettings, Object))
class MEDIAASSETS_API UMediaTexture : public UTexture
{
	GENERATED_BODY()

public:
	UMediaTexture();

	/** Cleared to ClearColor while no frame is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MediaTexture")
	bool AutoClear = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MediaTexture", meta = (EditCondition = "AutoClear"))
	FLinearColor ClearColor;

	/** Width of the frame shown, in pixels; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetWidth() const { return 0; }

	/** Height of the frame shown, in pixels; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetHeight() const { return 0; }
};
