#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "ILevelSequenceMetaData.generated.h"

UINTERFACE(meta = (CannotImplementInterfaceInBlueprint))
class LEVELSEQUENCE_API ULevelSequenceMetaData : public UInterface
{
	GENERATED_BODY()
};

/**
 * A metadata object kept in a level sequence (ULevelSequence::FindMetaData) that adds asset-registry tags to the
 * sequence asset, so its values are known without loading the sequence.
 */
class LEVELSEQUENCE_API ILevelSequenceMetaData
{
	GENERATED_BODY()

public:
	/** Adds this metadata's tags to the sequence's. */
	virtual void ExtendAssetRegistryTags(TArray<UObject::FAssetRegistryTag>& OutTags) const {}

#if WITH_EDITOR
	/** Adds the display names and tool tips of this metadata's tags. */
	virtual void ExtendAssetRegistryTagMetaData(TMap<FName, UObject::FAssetRegistryTagMetadata>& OutMetadata) const {}
#endif
};
