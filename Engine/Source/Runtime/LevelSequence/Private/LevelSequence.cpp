#include "LevelSequence.h"
#include "GameFramework/Actor.h"
#include "HAL/IConsoleManager.h"
#include "ILevelSequenceMetaData.h"
#include "MovieScene.h"

namespace
{
	TAutoConsoleVariable<FString> CVarDefaultTickResolution(TEXT("LevelSequence.DefaultTickResolution"), TEXT("24000fps"),
		TEXT("Specifies the default tick resolution for newly created level sequences. Examples: 30 fps, 120/1 (120 fps), 30000/1001 (29.97), 0.01s (10ms)."));
	TAutoConsoleVariable<FString> CVarDefaultDisplayRate(TEXT("LevelSequence.DefaultDisplayRate"), TEXT("30fps"),
		TEXT("Specifies the default display frame rate for newly created level sequences; also defines frame locked frame rate where sequences are set to be frame locked. Examples: 30 fps, 120/1 (120 fps), 30000/1001 (29.97), 0.01s (10ms)."));

	/** The rate a console variable names; Fallback when its text is not a frame rate. */
	FFrameRate RateOf(const TAutoConsoleVariable<FString>& Variable, FFrameRate Fallback)
	{
		FFrameRate Rate;
		return TryParseString(Rate, *Variable.GetValueOnGameThread()) ? Rate : Fallback;
	}
}

void ULevelSequence::Initialize()
{
	MovieScene = NewObject<UMovieScene>(this, NAME_None, RF_Transactional);
	MovieScene->SetTickResolutionDirectly(RateOf(CVarDefaultTickResolution, FFrameRate(24000, 1)));
	MovieScene->SetDisplayRate(RateOf(CVarDefaultDisplayRate, FFrameRate(30, 1)));
}

void ULevelSequence::BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context)
{
	BindingReferences.Add(ObjectId, FSoftObjectPath(&PossessedObject));
}

bool ULevelSequence::CanPossessObject(UObject& Object, UObject* InPlaybackContext) const
{
	return Object.IsA<AActor>() || Object.GetTypedOuter<AActor>() != nullptr;
}

void ULevelSequence::UnbindPossessableObjects(const FGuid& ObjectId)
{
	BindingReferences.Remove(ObjectId);
}

FSoftObjectPath ULevelSequence::GetBoundObjectPath(const FGuid& ObjectId) const
{
	const FSoftObjectPath* Path = BindingReferences.Find(ObjectId);
	return Path ? *Path : FSoftObjectPath();
}

UObject* ULevelSequence::MakeSpawnableTemplateFromInstance(UObject& InSourceObject, FName ObjectName)
{
	if (!MovieScene)
	{
		return nullptr;
	}
	const FName TemplateName = MakeUniqueObjectName(MovieScene, InSourceObject.GetClass(), ObjectName);
	UObject* Template = StaticDuplicateObject(&InSourceObject, MovieScene, TemplateName, (EObjectFlags)(RF_AllFlags & ~(RF_Standalone | RF_Public | RF_Transient)));
	if (Template)
	{
		Template->ClearFlags((EObjectFlags)(RF_Standalone | RF_Transient));
		Template->SetFlags(RF_Transactional);
	}
	return Template;
}

UObject* ULevelSequence::FindMetaDataByClass(TSubclassOf<UObject> InClass) const
{
	for (UObject* MetaData : MetaDataObjects)
	{
		if (MetaData && MetaData->GetClass() == *InClass)
		{
			return MetaData;
		}
	}
	return nullptr;
}

UObject* ULevelSequence::FindOrAddMetaDataByClass(TSubclassOf<UObject> InClass)
{
	if (!*InClass || InClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	if (UObject* Existing = FindMetaDataByClass(InClass))
	{
		return Existing;
	}
	UObject* MetaData = NewObject<UObject>(this, *InClass, NAME_None, RF_Transactional);
	MetaDataObjects.Add(MetaData);
	return MetaData;
}

UObject* ULevelSequence::CopyMetaData(UObject* InMetaData)
{
	if (!InMetaData)
	{
		return nullptr;
	}
	RemoveMetaDataByClass(InMetaData->GetClass());
	UObject* Copy = StaticDuplicateObject(InMetaData, this, NAME_None);
	if (Copy)
	{
		Copy->ClearFlags((EObjectFlags)(RF_Transient | RF_Standalone));
		MetaDataObjects.Add(Copy);
	}
	return Copy;
}

void ULevelSequence::RemoveMetaDataByClass(TSubclassOf<UObject> InClass)
{
	MetaDataObjects.RemoveAll([&InClass](const UObject* MetaData) { return !MetaData || MetaData->GetClass() == *InClass; });
}

void ULevelSequence::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	Super::GetAssetRegistryTags(OutTags);
	for (const UObject* MetaData : MetaDataObjects)
	{
		if (const ILevelSequenceMetaData* Extender = Cast<ILevelSequenceMetaData>(MetaData))
		{
			Extender->ExtendAssetRegistryTags(OutTags);
		}
	}
}

#if WITH_EDITOR
void ULevelSequence::GetAssetRegistryTagMetadata(TMap<FName, FAssetRegistryTagMetadata>& OutMetadata) const
{
	Super::GetAssetRegistryTagMetadata(OutMetadata);
	for (const UObject* MetaData : MetaDataObjects)
	{
		if (const ILevelSequenceMetaData* Extender = Cast<ILevelSequenceMetaData>(MetaData))
		{
			Extender->ExtendAssetRegistryTagMetaData(OutMetadata);
		}
	}
}
#endif
