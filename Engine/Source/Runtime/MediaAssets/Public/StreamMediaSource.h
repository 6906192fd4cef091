#pragma once

#include "CoreMinimal.h"
#include "BaseMediaSource.h"
#include "StreamMediaSource.generated.h"

/** A media source that opens a stream by its URL (rtsp://, http://, ...). */
UCLASS(BlueprintType, hidecategories = (Overrides, Playback))
class MEDIAASSETS_API UStreamMediaSource : public UBaseMediaSource
{
	GENERATED_BODY()

public:
	/** The stream's URL. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Stream, AssetRegistrySearchable)
	FString StreamUrl;

	FString GetUrl() const override { return StreamUrl; }
	/** A stream source is usable once it names a stream with a scheme ("rtsp://...", "http://..."). */
	bool Validate() const override { return StreamUrl.Contains(TEXT("://")); }
};
