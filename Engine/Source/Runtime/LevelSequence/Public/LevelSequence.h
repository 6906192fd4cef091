#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSequence.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPath.h"
#include "LevelSequence.generated.h"

class UMovieScene;

/**
 * A sequence that animates actors of a level: its movie scene, the level objects its possessables stand for, and
 * metadata objects (take metadata, recorder sources) that ride along with the asset. A new sequence's time base
 * comes from the console variables "LevelSequence.DefaultDisplayRate" and "LevelSequence.DefaultTickResolution".
 */
UCLASS(BlueprintType)
class LEVELSEQUENCE_API ULevelSequence : public UMovieSceneSequence
{
	GENERATED_BODY()

public:
	/** Makes the movie scene, with the display rate and tick resolution the console variables name. */
	void Initialize();

	UMovieScene* GetMovieScene() const override { return MovieScene; }
	void BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context) override;
	bool CanPossessObject(UObject& Object, UObject* InPlaybackContext) const override;
	void UnbindPossessableObjects(const FGuid& ObjectId) override;
	/** A copy of the actor or object inside the movie scene, named ObjectName. */
	UObject* MakeSpawnableTemplateFromInstance(UObject& InSourceObject, FName ObjectName) override;

	/** The path of the object a possessable binding stands for; empty when it is not bound. */
	FSoftObjectPath GetBoundObjectPath(const FGuid& ObjectId) const;

	// Metadata

	/** The metadata object of exactly that class; null when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Level Sequence", meta = (DeterminesOutputType = "InClass"))
	UObject* FindMetaDataByClass(TSubclassOf<UObject> InClass) const;

	/** The metadata object of that class, made when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Level Sequence", meta = (DeterminesOutputType = "InClass"))
	UObject* FindOrAddMetaDataByClass(TSubclassOf<UObject> InClass);

	/** A copy of InMetaData (inside this sequence) replaces the metadata of its class; the copy. */
	UFUNCTION(BlueprintCallable, Category = "Level Sequence", meta = (DeterminesOutputType = "InMetaData"))
	UObject* CopyMetaData(UObject* InMetaData);

	/** Removes the metadata objects of exactly that class. */
	UFUNCTION(BlueprintCallable, Category = "Level Sequence")
	void RemoveMetaDataByClass(TSubclassOf<UObject> InClass);

	template <typename MetaDataType>
	MetaDataType* FindMetaData() const
	{
		return Cast<MetaDataType>(FindMetaDataByClass(MetaDataType::StaticClass()));
	}
	template <typename MetaDataType>
	MetaDataType* FindOrAddMetaData()
	{
		return Cast<MetaDataType>(FindOrAddMetaDataByClass(MetaDataType::StaticClass()));
	}
	template <typename MetaDataType>
	void RemoveMetaData()
	{
		RemoveMetaDataByClass(MetaDataType::StaticClass());
	}

	/** Every metadata object, in the order they were added. */
	const TArray<UObject*>& GetMetaDataObjects() const { return MetaDataObjects; }

	/** The sequence's tags, and those of each metadata object that extends them (ILevelSequenceMetaData). */
	void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
#if WITH_EDITOR
	void GetAssetRegistryTagMetadata(TMap<FName, FAssetRegistryTagMetadata>& OutMetadata) const override;
#endif

	UPROPERTY()
	UMovieScene* MovieScene = nullptr;

private:
	UPROPERTY()
	TArray<UObject*> MetaDataObjects;

	UPROPERTY()
	TMap<FGuid, FSoftObjectPath> BindingReferences;
};
