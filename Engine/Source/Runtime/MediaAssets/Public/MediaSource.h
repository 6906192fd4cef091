#pragma once

#include "CoreMinimal.h"
#include "IMediaOptions.h"
#include "UObject/Object.h"
#include "MediaSource.generated.h"

/**
 * What a media player opens: a URL and the options the player plug-in reads. Concrete sources (files, streams,
 * capture-card inputs) say how they make the URL and when they are usable.
 */
UCLASS(Abstract, editinlinenew, BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaSource : public UObject, public IMediaOptions
{
	GENERATED_BODY()

public:
	/** The URL the player opens; empty when the source has none. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaSource")
	virtual FString GetUrl() const;

	/** Whether the source can be opened as it is set up (the reason is logged when not). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaSource")
	virtual bool Validate() const;

	// IMediaOptions: no options unless a source adds them.
	FName GetDesiredPlayerName() const override;
	bool GetMediaOption(const FName& Key, bool DefaultValue) const override;
	double GetMediaOption(const FName& Key, double DefaultValue) const override;
	int64 GetMediaOption(const FName& Key, int64 DefaultValue) const override;
	FString GetMediaOption(const FName& Key, const FString& DefaultValue) const override;
	FText GetMediaOption(const FName& Key, const FText& DefaultValue) const override;
	bool HasMediaOption(const FName& Key) const override;
};
