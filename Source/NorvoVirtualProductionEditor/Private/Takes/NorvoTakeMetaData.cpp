/*
 * Fills a take's Norvo metadata record from the Kynmar device, the editor's level and project, the
 * recorder settings and caller text, and publishes each field as an asset registry tag shown with
 * the take asset. The offsets are kept as preformatted text rather than vectors, so the tags and
 * the metadata text file show them in the same form. Each setter writes only its own fields, so
 * the setters may be called in any order, and a setter that returns early leaves its earlier
 * values in place. Every tag name added in ExtendAssetRegistryTags is described under the same
 * FName in the editor-only metadata method, so the two lists must change together.
 */
#include "Takes/NorvoTakeMetaData.h"

#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "NorvoKynmar.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionSettings.h"

#define LOCTEXT_NAMESPACE "NorvoTakeMetaData"

// Each string is the tag's key in the asset registry; takes already saved keep the key they were
// saved with, so changing a string leaves their value under the old key.
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoLiveLinkSubjectName(TEXT("TakeMetaData_NorvoLivelinkSubjectName"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoHardwareId(TEXT("TakeMetaData_NorvoHardwareId"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoLensFilename(TEXT("TakeMetaData_NorvoLensFilename"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoTCOffset(TEXT("TakeMetaData_NorvoTCOffset"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoTranslationOffset(TEXT("TakeMetaData_NorvoTranslationOffset"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoRotationOffset(TEXT("TakeMetaData_NorvoRotationOffset"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoUnrealProject(TEXT("TakeMetaData_NorvoUnrealProject"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoUnrealMap(TEXT("TakeMetaData_NorvoUnrealMap"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoRecorderFilenames(TEXT("TakeMetaData_NorvoRecorderFilenames"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoCameraSettings(TEXT("TakeMetaData_NorvoCameraSettings"));
const FName UNorvoTakeMetaData::AssetRegistryTag_NorvoExtraData(TEXT("TakeMetaData_NorvoExtraData"));

namespace
{
	FString TranslationText(const FVector& Vector)
	{
		// Three decimals an axis: (1, 2.5, -3) gives "X=1.000 Y=2.500 Z=-3.000".
		return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), Vector.X, Vector.Y, Vector.Z);
	}

	FString RotationText(const FRotator& Rotator)
	{
		// %f prints six decimals an axis: a pitch of 90 gives "P=90.000000".
		return FString::Printf(TEXT("P=%f Y=%f R=%f"), Rotator.Pitch, Rotator.Yaw, Rotator.Roll);
	}
}

// The offsets start as the zero vector's and rotator's text, so a take whose offsets are never set
// still reads "X=0.000 Y=0.000 Z=0.000" rather than an empty field.
UNorvoTakeMetaData::UNorvoTakeMetaData()
	: TranslationOffset(TranslationText(FVector::ZeroVector))
	, RotationOffset(RotationText(FRotator::ZeroRotator))
{
}

void UNorvoTakeMetaData::SetKynmarDetails(UNorvoKynmar* InKynmar)
{
	// A null device leaves the previous hardware ID, lens file name and timecode offset as they
	// were.
	if (!InKynmar)
	{
		return;
	}
	HardwareId = InKynmar->GetHardwareId();
	LensFilename = InKynmar->GetCurrentLensFilename();
	TCOffset = InKynmar->GetCurrentTCOffset();
}

void UNorvoTakeMetaData::SetTranslationOffset(FVector InPosition)
{
	TranslationOffset = TranslationText(InPosition);
}

void UNorvoTakeMetaData::SetRotationOffset(FRotator InRotation)
{
	RotationOffset = RotationText(InRotation);
}

void UNorvoTakeMetaData::SetUnrealDetails(UObject* WorldContextObject)
{
	// The true argument strips the streaming prefix from the level name; the project entry is the
	// full project file path, not a bare name.
	UnrealMapName = UGameplayStatics::GetCurrentLevelName(WorldContextObject, true);
	UnrealProjectName = FPaths::GetProjectFilePath();
}

void UNorvoTakeMetaData::SetRecorderDetails()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// Both the settings flag and a live recorder are needed; without either, the previous file
	// names are kept rather than cleared.
	const UNorvoRecorder* Recorder = Settings && Settings->bHasRecorder ? UNorvoRecorder::Get() : nullptr;
	if (!Recorder)
	{
		return;
	}
	// Reset here so a second call replaces the list instead of appending to it.
	RecorderFilenames.Reset();
	for (int32 Index = 0; Index < Settings->RecorderIps.Num(); ++Index)
	{
		// One entry for each configured recorder address, numbered from 1: with a last file name
		// "Scene" and two addresses the entries are "Scene_1_000x (addr1)" and "Scene_2_000x
		// (addr2)"; "000x" is literal text.
		RecorderFilenames.Add(FString::Printf(TEXT("%s_%d_000x (%s)"), *Recorder->LastFilename, Index + 1, *Settings->RecorderIps[Index]));
	}
}

void UNorvoTakeMetaData::SetExtraData(TArray<FString> ExtraData)
{
	// Entries are joined with commas and nothing is escaped, so an entry holding a comma is split
	// into two pieces when the text file is built.
	ExtraDataCSV.Reset();
	for (const FString& Entry : ExtraData)
	{
		// While the text is still empty an entry replaces it, so empty leading entries add no
		// comma: {"", "b"} gives "b", while {"a", "b"} gives "a,b".
		ExtraDataCSV = ExtraDataCSV.IsEmpty() ? Entry : ExtraDataCSV + TEXT(",") + Entry;
	}
}

void UNorvoTakeMetaData::ExtendAssetRegistryTags(TArray<UObject::FAssetRegistryTag>& OutTags) const
{
	using FTag = UObject::FAssetRegistryTag;
	OutTags.Add(FTag(AssetRegistryTag_NorvoLiveLinkSubjectName, SubjectName, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoHardwareId, HardwareId, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoLensFilename, LensFilename, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoTCOffset, TCOffset, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoTranslationOffset, TranslationOffset, FTag::TT_Dimensional));
	OutTags.Add(FTag(AssetRegistryTag_NorvoRotationOffset, RotationOffset, FTag::TT_Dimensional));
	OutTags.Add(FTag(AssetRegistryTag_NorvoUnrealProject, UnrealProjectName, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoUnrealMap, UnrealMapName, FTag::TT_Alphabetical));
	// A tag holds one text: the first recorder's file name; the others stay in the record and its text file.
	OutTags.Add(FTag(AssetRegistryTag_NorvoRecorderFilenames, RecorderFilenames.Num() > 0 ? RecorderFilenames[0] : FString(), FTag::TT_Alphabetical));
	// The camera data goes into the tag as the caller's raw text; only the text file parses it
	// into fields.
	OutTags.Add(FTag(AssetRegistryTag_NorvoCameraSettings, CameraData, FTag::TT_Alphabetical));
	OutTags.Add(FTag(AssetRegistryTag_NorvoExtraData, ExtraDataCSV, FTag::TT_Alphabetical));
}

#if WITH_EDITOR
void UNorvoTakeMetaData::ExtendAssetRegistryTagMetaData(TMap<FName, UObject::FAssetRegistryTagMetadata>& OutMetadata) const
{
	// Adds one display name and tooltip for a tag, keyed by the same FName ExtendAssetRegistryTags
	// uses.
	auto Describe = [&OutMetadata](const FName& Tag, const FText& DisplayName, const FText& Tooltip)
	{
		OutMetadata.Add(Tag, UObject::FAssetRegistryTagMetadata().SetDisplayName(DisplayName).SetTooltip(Tooltip));
	};
	Describe(AssetRegistryTag_NorvoLiveLinkSubjectName, LOCTEXT("LivelinkSubjectName_Label", "Subject Name"), LOCTEXT("LivelinkSubjectName_Tip", "The Livelink subject name that this level sequence was recorded with if applicable"));
	Describe(AssetRegistryTag_NorvoHardwareId, LOCTEXT("HardwareId_Label", "Hardware ID"), LOCTEXT("HardwareId_Tip", "The Kynmar hardware ID that this level sequence was recorded with if applicable"));
	Describe(AssetRegistryTag_NorvoLensFilename, LOCTEXT("LensFilename_Label", "Lens Filename"), LOCTEXT("LensFilename_Tip", "The Kynmar lens filename that this level sequence was recorded with if applicable"));
	Describe(AssetRegistryTag_NorvoTCOffset, LOCTEXT("TCOffset_Label", "Kynmar Timecode Offset"), LOCTEXT("TCOffset_Tip", "The timecode offset on Kynmar that this level sequence was recorded with if applicable"));
	Describe(AssetRegistryTag_NorvoTranslationOffset, LOCTEXT("TranslationOffset_Label", "Translation Offset"), LOCTEXT("TranslationOffset_Tip", "The translation offset that this level sequence was recorded with if applicable"));
	Describe(AssetRegistryTag_NorvoRotationOffset, LOCTEXT("RotationOffset_Label", "Rotation Offset"), LOCTEXT("RotationOffset_Tip", "The rotation offset that this level sequence was recorded with if applicable"));
	// The entries from here on take their localization namespace from NSLOCTEXT, not from
	// LOCTEXT_NAMESPACE.
	Describe(AssetRegistryTag_NorvoUnrealProject, NSLOCTEXT("NorvoUnrealProject", "UnrealProjectName_Label", "Unreal Project Name"), NSLOCTEXT("NorvoUnrealProject", "UnrealProjectName_Tip", "The Unreal project name that this level sequence was recorded in"));
	Describe(AssetRegistryTag_NorvoUnrealMap, NSLOCTEXT("NorvoUnrealMap", "UnrealMapName_Label", "Unreal Map Name"), NSLOCTEXT("NorvoUnrealMap", "UnrealMapName_Tip", "The Unreal map name that this level sequence was recorded in"));
	Describe(AssetRegistryTag_NorvoRecorderFilenames, NSLOCTEXT("NorvoRecorderFilenames", "RecorderFilenames_Label", "Video Recorder Filenames"), NSLOCTEXT("NorvoRecorderFilenames", "RecorderFilenames_Tip", "The filenames used by the video recorders if applicable"));
	Describe(AssetRegistryTag_NorvoCameraSettings, NSLOCTEXT("NorvoCameraSettings", "CameraData_Label", "Camera Data"), NSLOCTEXT("NorvoCameraSettings", "CameraData_Tip", "The camera data if available"));
	Describe(AssetRegistryTag_NorvoExtraData, NSLOCTEXT("NorvoExtraData", "ExtraData_Label", "Extra Data"), NSLOCTEXT("NorvoExtraData", "ExtraData_Tip", "Extra comma separated meta data"));
}
#endif

#undef LOCTEXT_NAMESPACE
