#include "TakesCoreBlueprintLibrary.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "TakeMetaData.h"

int32 UTakesCoreBlueprintLibrary::ComputeNextTakeNumber(const FString& Slate)
{
	IAssetRegistry* Registry = IAssetRegistry::Get();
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
		FString Slated;
		FString Number;
		// The registry matches tag values ignoring case; a take's slate is its own only when it is the same text.
		if (Take.GetTagValue(UTakeMetaData::AssetRegistryTag_Slate, Slated) && Slated.Equals(Slate, ESearchCase::CaseSensitive) && Take.GetTagValue(UTakeMetaData::AssetRegistryTag_TakeNumber, Number) && Number.IsNumeric())
		{
			NextTakeNumber = FMath::Max(NextTakeNumber, FCString::Atoi(*Number) + 1);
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
	Filter.TagsAndValues.Add(UTakeMetaData::AssetRegistryTag_TakeNumber, FString::FromInt(TakeNumber));
	Registry->GetAssets(Filter, Found);
	return Found;
}
