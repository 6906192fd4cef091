#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "ProxyMediaSource.generated.h"

/** A media source that stands for another one, so that the source behind it can be swapped in one place. */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAFRAMEWORKUTILITIES_API UProxyMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	/** The source at the end of the chain of proxies; null when the chain ends empty or loops. */
	UMediaSource* GetLeafMediaSource() const;

	/** The source this one stands for. */
	UMediaSource* GetMediaSource() const { return Proxy; }
	void SetMediaSource(UMediaSource* InProxy) { Proxy = InProxy; }

	virtual FString GetUrl() const override;
	virtual bool Validate() const override;

protected:
	/** The source this one stands for. */
	UPROPERTY(EditAnywhere, Category = "Media Proxy")
	UMediaSource* Proxy = nullptr;
};
