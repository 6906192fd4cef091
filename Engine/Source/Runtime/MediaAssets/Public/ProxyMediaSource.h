#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "ProxyMediaSource.generated.h"

/** A media source that stands for another one, so that the source behind it can be swapped in one place. */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UProxyMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	/** The source this one stands for. */
	UPROPERTY(EditAnywhere, Category = "Proxy")
	UMediaSource* Proxy = nullptr;

	/** The source at the end of the chain of proxies; null when the chain ends empty or loops. */
	UMediaSource* GetLeafMediaSource();

	virtual FString GetUrl() const override;
	virtual bool Validate() const override;
};
