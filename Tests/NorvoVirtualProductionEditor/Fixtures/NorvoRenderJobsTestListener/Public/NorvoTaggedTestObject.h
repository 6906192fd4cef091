#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoTaggedTestObject.generated.h"

/** An asset whose asset-registry tags a test chooses, in their order. */
UCLASS()
class NORVORENDERJOBSTESTLISTENER_API UNorvoTaggedTestObject : public UObject
{
	GENERATED_BODY()

public:
	TArray<TPair<FName, FString>> Tags;

	virtual void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override
	{
		for (const TPair<FName, FString>& Tag : Tags)
		{
			OutTags.Add(FAssetRegistryTag(Tag.Key, Tag.Value, FAssetRegistryTag::TT_Alphabetical));
		}
	}
};
