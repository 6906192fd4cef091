#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineMasterConfig.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "MoviePipelineQueue.generated.h"

/** One render: a level sequence in a map, with the configuration to render it by. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineExecutorJob : public UObject
{
	GENERATED_BODY()

public:
	UMoviePipelineExecutorJob();

	/** The job's own configuration (a copy of the preset it was given). */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	UMoviePipelineMasterConfig* GetConfiguration() const { return Configuration; }

	/** Copies the preset's settings into the job's own configuration; the preset itself is not referenced. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void SetConfiguration(UMoviePipelineMasterConfig* InPreset);

	/** The preset the configuration was copied from, when it was kept as one. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	UMoviePipelineMasterConfig* GetPresetOrigin() const { return PresetOrigin; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline")
	FString JobName;

	/** The level sequence to render. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline", meta = (AllowedClasses = "LevelSequence"))
	FSoftObjectPath Sequence;

	/** The map the sequence is rendered in. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline", meta = (AllowedClasses = "World"))
	FSoftObjectPath Map;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline")
	FString Author;

	/** Free text for the executor that runs the job. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline")
	FString UserData;

private:
	UPROPERTY(Instanced)
	UMoviePipelineMasterConfig* Configuration = nullptr;

	UPROPERTY()
	UMoviePipelineMasterConfig* PresetOrigin = nullptr;
};

/** The jobs to render, in order; saved as a manifest for a render process. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineQueue : public UObject
{
	GENERATED_BODY()

public:
	/** A new job of the class (the base class when none is given) at the end of the queue; null for an abstract class. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	UMoviePipelineExecutorJob* AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob> InJobType);

	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void DeleteJob(UMoviePipelineExecutorJob* InJob);

	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void DeleteAllJobs() { Jobs.Reset(); }

	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	TArray<UMoviePipelineExecutorJob*> GetJobs() const { return Jobs; }

	/** Makes this queue a copy of another: its jobs are duplicated into this one. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void CopyFrom(UMoviePipelineQueue* InQueue);

private:
	UPROPERTY(Instanced)
	TArray<UMoviePipelineExecutorJob*> Jobs;
};
