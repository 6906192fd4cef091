#include "AssetRegistry/AssetData.h"
#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	bool IsBefore(const TPair<FName, FString>& Tag, FName Key)
	{
		return Tag.Key.GetComparisonIndex() < Key.GetComparisonIndex();
	}
}

FAssetDataTagMapSharedView::FAssetDataTagMapSharedView(TMap<FName, FString>&& InMap)
{
	TArray<TPair<FName, FString>> Sorted;
	Sorted.Reserve(InMap.Num());
	for (TPair<FName, FString>& Tag : InMap)
	{
		Sorted.Emplace(Tag.Key, MoveTemp(Tag.Value));
	}
	Sorted.Sort([](const TPair<FName, FString>& A, const TPair<FName, FString>& B) { return A.Key.GetComparisonIndex() < B.Key.GetComparisonIndex(); });
	Tags = MakeShared<const TArray<TPair<FName, FString>>, ESPMode::ThreadSafe>(MoveTemp(Sorted));
}

FAssetDataTagMapSharedView::FFindTagResult FAssetDataTagMapSharedView::FindTag(FName Key) const
{
	if (!Tags.IsValid())
	{
		return FFindTagResult(nullptr);
	}
	const TArray<TPair<FName, FString>>& Sorted = *Tags;
	int32 Low = 0;
	int32 High = Sorted.Num();
	while (Low < High)
	{
		const int32 Middle = (Low + High) / 2;
		if (IsBefore(Sorted[Middle], Key))
		{
			Low = Middle + 1;
		}
		else
		{
			High = Middle;
		}
	}
	return FFindTagResult(Low < Sorted.Num() && Sorted[Low].Key == Key ? &Sorted[Low].Value : nullptr);
}

TMap<FName, FString> FAssetDataTagMapSharedView::CopyMap() const
{
	TMap<FName, FString> Map;
	if (Tags.IsValid())
	{
		for (const TPair<FName, FString>& Tag : *Tags)
		{
			Map.Add(Tag.Key, Tag.Value);
		}
	}
	return Map;
}

FAssetData::FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FName InAssetClass, TMap<FName, FString> InTags)
	: ObjectPath(*FString::Printf(TEXT("%s.%s"), *InPackageName.ToString(), *InAssetName.ToString()))
	, PackageName(InPackageName)
	, PackagePath(InPackagePath)
	, AssetName(InAssetName)
	, AssetClass(InAssetClass)
	, TagsAndValues(MoveTemp(InTags))
{
}

FAssetData::FAssetData(const UObject* InAsset)
{
	if (InAsset == nullptr)
	{
		return;
	}
	const FString Package = InAsset->GetOutermost()->GetName();
	PackageName = FName(*Package);
	PackagePath = FName(*FPackageName::GetLongPackagePath(Package));
	AssetName = InAsset->GetFName();
	AssetClass = InAsset->GetClass()->GetFName();
	ObjectPath = FName(*InAsset->GetPathName());
	TArray<UObject::FAssetRegistryTag> Tags;
	InAsset->GetAssetRegistryTags(Tags);
	TMap<FName, FString> Values;
	for (const UObject::FAssetRegistryTag& Tag : Tags)
	{
		// As the engine's registry, empty values are not kept: the tag reads as absent.
		if (!Tag.Name.IsNone() && !Tag.Value.IsEmpty())
		{
			Values.Add(Tag.Name, Tag.Value);
		}
	}
	TagsAndValues = FAssetDataTagMapSharedView(MoveTemp(Values));
}

bool FAssetData::IsUAsset() const
{
	return IsValid() && FPackageName::GetLongPackageAssetName(PackageName.ToString()) == AssetName.ToString();
}

UObject* FAssetData::GetAsset() const
{
	if (!IsValid())
	{
		return nullptr;
	}
	if (UObject* Found = StaticFindObject(nullptr, nullptr, *ObjectPath.ToString()))
	{
		return Found;
	}
	return StaticLoadObject(UObject::StaticClass(), nullptr, *ObjectPath.ToString(), nullptr, LOAD_NoWarn);
}

UPackage* FAssetData::GetPackage() const
{
	if (PackageName.IsNone())
	{
		return nullptr;
	}
	if (UPackage* Found = FindPackage(nullptr, *PackageName.ToString()))
	{
		return Found;
	}
	return LoadPackage(nullptr, *PackageName.ToString(), LOAD_NoWarn);
}

bool FAssetData::IsAssetLoaded() const
{
	return IsValid() && StaticFindObject(nullptr, nullptr, *ObjectPath.ToString()) != nullptr;
}

UClass* FAssetData::GetClass() const
{
	return AssetClass.IsNone() ? nullptr : FindObject<UClass>(ANY_PACKAGE, *AssetClass.ToString());
}

FString FAssetData::GetFullName() const
{
	return FString::Printf(TEXT("%s %s"), *AssetClass.ToString(), *ObjectPath.ToString());
}

FString FAssetData::GetExportTextName() const
{
	return FString::Printf(TEXT("%s'%s'"), *AssetClass.ToString(), *ObjectPath.ToString());
}

bool FAssetData::GetTagValue(FName Tag, FString& OutValue) const
{
	const FAssetDataTagMapSharedView::FFindTagResult Found = TagsAndValues.FindTag(Tag);
	if (Found.IsSet())
	{
		OutValue = Found.GetValue();
		return true;
	}
	return false;
}

bool FAssetData::GetTagValue(FName Tag, FName& OutValue) const
{
	FString Value;
	if (!GetTagValue(Tag, Value))
	{
		return false;
	}
	OutValue = FName(*Value);
	return true;
}

FString FAssetData::GetTagValueRef(FName Tag) const
{
	return TagsAndValues.FindTag(Tag).GetValue();
}
