/*
 * Looks up recorded takes in the asset registry by the slate and take-number tags that take
 * metadata writes. Without a registry, a lookup yields take 1 or an empty list.
 */
#include "TakesCoreBlueprintLibrary.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "TakeMetaData.h"

int32 UTakesCoreBlueprintLibrary::ComputeNextTakeNumber(const FString& Slate)
{
	IAssetRegistry* Registry = IAssetRegistry::Get();
	// Without a registry there are no takes to look at, so numbering starts at 1.
	if (!Registry)
	{
		return 1;
	}
	FARFilter Filter;
	Filter.TagsAndValues.Add(UTakeMetaData::AssetRegistryTag_Slate, Slate);
	TArray<FAssetData> Takes;
	Registry->GetAssets(Filter, Takes);
	int32 NextTakeNumber = 1;
	for (const FAssetData& Take : Takes)
	{
		// The registry matches tag values ignoring case; a take's slate is its own only when it is the same text.
		const FAssetDataTagMapSharedView::FFindTagResult Slated = Take.TagsAndValues.FindTag(UTakeMetaData::AssetRegistryTag_Slate);
		const FAssetDataTagMapSharedView::FFindTagResult Number = Take.TagsAndValues.FindTag(UTakeMetaData::AssetRegistryTag_TakeNumber);
		const FString NumberText = Slated.Equals(Slate) ? Number.GetValue() : FString();
		// A take whose number tag is missing, non-numeric or under another slate leaves the result
		// alone; for example, takes 1 and 3 give 4.
		if (NumberText.IsNumeric())
		{
			NextTakeNumber = FMath::Max(NextTakeNumber, FCString::Atoi(*NumberText) + 1);
		}
	}
	return NextTakeNumber;
}

TArray<FAssetData> UTakesCoreBlueprintLibrary::FindTakes(const FString& Slate, int32 TakeNumber)
{
	TArray<FAssetData> Found;
	IAssetRegistry* Registry = IAssetRegistry::Get();
	if (!Registry)
	{
		return Found;
	}
	FARFilter Filter;
	Filter.TagsAndValues.Add(UTakeMetaData::AssetRegistryTag_Slate, Slate);
	// Tag values are matched as text, so the number goes in as its decimal string.
	Filter.TagsAndValues.Add(UTakeMetaData::AssetRegistryTag_TakeNumber, FString::FromInt(TakeNumber));
	Registry->GetAssets(Filter, Found);
	return Found;
}
