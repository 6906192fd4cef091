/*
 * Holds a take's metadata (slate, take number, timestamp, frame rate, timecodes, description, and
 * the preset and level it came from), lists it as asset registry tags, and builds a take's asset
 * path from a format string. New instances copy their defaults from one rooted transient config
 * instance. Every setter does nothing while the metadata is locked. SetSlate and SetTakeNumber
 * also mark the package dirty and can broadcast the static change events.
 */
#include "TakeMetaData.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Misc/App.h"
#include "Misc/PackageName.h"
#include "TakePreset.h"

#define LOCTEXT_NAMESPACE "TakeMetaData"

// Tag names under which ExtendAssetRegistryTags lists the fields, so the asset registry can list
// and sort takes by them.
const FName UTakeMetaData::AssetRegistryTag_Slate(TEXT("TakeMetaData_Slate"));
const FName UTakeMetaData::AssetRegistryTag_TakeNumber(TEXT("TakeMetaData_TakeNumber"));
const FName UTakeMetaData::AssetRegistryTag_Timestamp(TEXT("TakeMetaData_Timestamp"));
const FName UTakeMetaData::AssetRegistryTag_TimecodeIn(TEXT("TakeMetaData_TimecodeIn"));
const FName UTakeMetaData::AssetRegistryTag_TimecodeOut(TEXT("TakeMetaData_TimecodeOut"));
const FName UTakeMetaData::AssetRegistryTag_Description(TEXT("TakeMetaData_Description"));
const FName UTakeMetaData::AssetRegistryTag_LevelPath(TEXT("TakeMetaData_LevelPath"));

// Static events shared by every instance; listeners get the new value and the metadata that
// changed.
UTakeMetaData::FOnTakeSlateChanged UTakeMetaData::OnTakeSlateChanged;
UTakeMetaData::FOnTakeNumberChanged UTakeMetaData::OnTakeNumberChanged;

UTakeMetaData::UTakeMetaData()
	: Slate(TEXT("Scene"))
	, FrameRate(30, 1)
{
}

UTakeMetaData* UTakeMetaData::GetConfigInstance()
{
	// Created on first use and rooted so that garbage collection keeps it; the weak pointer makes
	// a new one if the instance has been destroyed anyway.
	static TWeakObjectPtr<UTakeMetaData> Instance;
	if (!Instance.IsValid())
	{
		UTakeMetaData* NewInstance = NewObject<UTakeMetaData>(GetTransientPackage(), TEXT("TakeMetaDataDefaults"), RF_Transient);
		NewInstance->AddToRoot();
		Instance = NewInstance;
	}
	return Instance.Get();
}

UTakeMetaData* UTakeMetaData::CreateFromDefaults(UObject* Outer, FName Name)
{
	const UTakeMetaData* Defaults = GetConfigInstance();
	// A null Outer puts the metadata in the transient package. Only the slate, take number and
	// frame-rate settings come from the defaults; the timestamp is now, and the other fields keep
	// their initial values.
	UTakeMetaData* NewMetaData = NewObject<UTakeMetaData>(Outer ? Outer : GetTransientPackage(), Name, RF_Transactional);
	NewMetaData->Slate = Defaults->Slate;
	NewMetaData->TakeNumber = Defaults->TakeNumber;
	NewMetaData->FrameRate = Defaults->FrameRate;
	NewMetaData->bFrameRateFromTimecode = Defaults->bFrameRateFromTimecode;
	NewMetaData->Timestamp = FDateTime::Now();
	return NewMetaData;
}

void UTakeMetaData::ExtendAssetRegistryTags(TArray<UObject::FAssetRegistryTag>& OutTags) const
{
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_Slate, Slate, UObject::FAssetRegistryTag::TT_Alphabetical));
	// The take number is tagged numerical and the timestamp chronological, so they sort by value
	// rather than as text.
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_TakeNumber, FString::FromInt(TakeNumber), UObject::FAssetRegistryTag::TT_Numerical));
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_Timestamp, Timestamp.ToString(), UObject::FAssetRegistryTag::TT_Chronological, UObject::FAssetRegistryTag::TD_Date | UObject::FAssetRegistryTag::TD_Time));
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_TimecodeIn, TimecodeIn.ToString(), UObject::FAssetRegistryTag::TT_Alphabetical));
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_TimecodeOut, TimecodeOut.ToString(), UObject::FAssetRegistryTag::TT_Alphabetical));
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_Description, Description, UObject::FAssetRegistryTag::TT_Alphabetical));
	OutTags.Add(UObject::FAssetRegistryTag(AssetRegistryTag_LevelPath, GetLevelPath(), UObject::FAssetRegistryTag::TT_Alphabetical));
}

#if WITH_EDITOR
void UTakeMetaData::ExtendAssetRegistryTagMetaData(TMap<FName, UObject::FAssetRegistryTagMetadata>& OutMetadata) const
{
	// Display names and tooltips for the tags that ExtendAssetRegistryTags lists.
	OutMetadata.Add(AssetRegistryTag_Slate, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("Slate_Label", "Slate")).SetTooltip(LOCTEXT("Slate_Tip", "The slate of the take")));
	OutMetadata.Add(AssetRegistryTag_TakeNumber, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("TakeNumber_Label", "Take Number")).SetTooltip(LOCTEXT("TakeNumber_Tip", "The number of the take")));
	OutMetadata.Add(AssetRegistryTag_Timestamp, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("Timestamp_Label", "Timestamp")).SetTooltip(LOCTEXT("Timestamp_Tip", "When the take was recorded")));
	OutMetadata.Add(AssetRegistryTag_TimecodeIn, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("TimecodeIn_Label", "Timecode In")).SetTooltip(LOCTEXT("TimecodeIn_Tip", "The timecode at the start of the take")));
	OutMetadata.Add(AssetRegistryTag_TimecodeOut, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("TimecodeOut_Label", "Timecode Out")).SetTooltip(LOCTEXT("TimecodeOut_Tip", "The timecode at the end of the take")));
	OutMetadata.Add(AssetRegistryTag_Description, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("Description_Label", "Description")).SetTooltip(LOCTEXT("Description_Tip", "The description of the take")));
	OutMetadata.Add(AssetRegistryTag_LevelPath, UObject::FAssetRegistryTagMetadata().SetDisplayName(LOCTEXT("LevelPath_Label", "Map")).SetTooltip(LOCTEXT("LevelPath_Tip", "The map the take was recorded in")));
}
#endif

void UTakeMetaData::Lock()
{
	// Lock and Unlock always apply; every setter below checks bIsLocked.
	bIsLocked = true;
}

void UTakeMetaData::Unlock()
{
	bIsLocked = false;
}

FString UTakeMetaData::GenerateAssetPath(const FString& PathFormatString) const
{
	FString MapName;
	// The map name comes from the loaded level's world, else from the level's package, else, when
	// the level is not loaded, from the short name of its soft path's package.
	if (ULevel* Level = GetLevelOrigin())
	{
		MapName = Level->OwningWorld ? Level->OwningWorld->GetMapName() : Level->GetOutermost()->GetName();
	}
	if (MapName.IsEmpty() && !LevelOrigin.IsNull())
	{
		MapName = FPackageName::GetShortName(LevelOrigin.ToSoftObjectPath().GetLongPackageName());
	}
	FString Path = PathFormatString;
	// Each token is replaced wherever it appears; tokens not listed stay as written. {take} is
	// padded to at least two digits: slate Scene with take 3 turns "{slate}_{take}" into
	// "Scene_03", and take 123 into "Scene_123".
	Path.ReplaceInline(TEXT("{day}"), *FString::Printf(TEXT("%02d"), Timestamp.GetDay()));
	Path.ReplaceInline(TEXT("{month}"), *FString::Printf(TEXT("%02d"), Timestamp.GetMonth()));
	Path.ReplaceInline(TEXT("{year}"), *FString::Printf(TEXT("%04d"), Timestamp.GetYear()));
	Path.ReplaceInline(TEXT("{hour}"), *FString::Printf(TEXT("%02d"), Timestamp.GetHour()));
	Path.ReplaceInline(TEXT("{minute}"), *FString::Printf(TEXT("%02d"), Timestamp.GetMinute()));
	Path.ReplaceInline(TEXT("{second}"), *FString::Printf(TEXT("%02d"), Timestamp.GetSecond()));
	Path.ReplaceInline(TEXT("{take}"), *FString::Printf(TEXT("%02d"), TakeNumber));
	Path.ReplaceInline(TEXT("{slate}"), *Slate);
	Path.ReplaceInline(TEXT("{map}"), *MapName);
	return Path;
}

FFrameRate UTakeMetaData::GetFrameRate() const
{
	// The application's timecode frame rate when bFrameRateFromTimecode is set, otherwise the
	// stored rate.
	return bFrameRateFromTimecode ? FApp::GetTimecodeFrameRate() : FrameRate;
}

ULevel* UTakeMetaData::GetLevelOrigin() const
{
	return LevelOrigin.Get();
}

void UTakeMetaData::SetSlate(FString InSlate, bool bEmitChanged)
{
	// As the engine documents it: a new slate, or the same one set again, starts again at take 1.
	if (!bIsLocked)
	{
		Slate = InSlate;
		TakeNumber = 1;
		MarkPackageDirty();
		// The package is marked dirty whether or not the event is sent; bEmitChanged only decides
		// the broadcast.
		if (bEmitChanged)
		{
			OnTakeSlateChanged.Broadcast(Slate, this);
		}
	}
}

void UTakeMetaData::SetTakeNumber(int32 InTakeNumber, bool bEmitChanged)
{
	// Setting the current number again does nothing: the package is not marked dirty and no event
	// is sent.
	if (!bIsLocked && TakeNumber != InTakeNumber)
	{
		TakeNumber = InTakeNumber;
		MarkPackageDirty();
		if (bEmitChanged)
		{
			OnTakeNumberChanged.Broadcast(TakeNumber, this);
		}
	}
}

void UTakeMetaData::SetTimestamp(FDateTime InTimestamp)
{
	// This setter and the ones after it neither mark the package dirty nor broadcast.
	if (!bIsLocked)
	{
		Timestamp = InTimestamp;
	}
}

void UTakeMetaData::SetDuration(FFrameTime InDuration)
{
	if (!bIsLocked)
	{
		Duration = InDuration;
	}
}

void UTakeMetaData::SetFrameRate(FFrameRate InFrameRate)
{
	if (!bIsLocked)
	{
		FrameRate = InFrameRate;
	}
}

void UTakeMetaData::SetFrameRateFromTimecode(bool InFromTimecode)
{
	if (!bIsLocked)
	{
		bFrameRateFromTimecode = InFromTimecode;
	}
}

void UTakeMetaData::SetTimecodeIn(FTimecode InTimecodeIn)
{
	if (!bIsLocked)
	{
		TimecodeIn = InTimecodeIn;
	}
}

void UTakeMetaData::SetTimecodeOut(FTimecode InTimecodeOut)
{
	if (!bIsLocked)
	{
		TimecodeOut = InTimecodeOut;
	}
}

void UTakeMetaData::SetDescription(FString InDescription)
{
	if (!bIsLocked)
	{
		Description = InDescription;
	}
}

void UTakeMetaData::SetPresetOrigin(UTakePreset* InPresetOrigin)
{
	if (!bIsLocked)
	{
		PresetOrigin = InPresetOrigin;
	}
}

void UTakeMetaData::SetLevelOrigin(ULevel* InLevelOrigin)
{
	if (!bIsLocked)
	{
		// Kept as a soft reference, which lets GenerateAssetPath name the map when the level is
		// not loaded.
		LevelOrigin = InLevelOrigin;
	}
}

#undef LOCTEXT_NAMESPACE
