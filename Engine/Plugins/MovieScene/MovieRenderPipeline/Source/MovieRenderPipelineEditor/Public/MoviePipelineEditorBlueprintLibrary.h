#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "MoviePipelineEditorBlueprintLibrary.generated.h"

class UMoviePipelineExecutorJob;
class UMoviePipelineQueue;

/** The editor's movie-render operations for scripts: queue manifests for render processes, checks before a render. */
UCLASS(meta = (ScriptName = "MoviePipelineEditorLibrary"))
class MOVIERENDERPIPELINEEDITOR_API UMoviePipelineEditorBlueprintLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Duplicates the queue into a package of its own and writes it as a text package to the project's Saved folder
	 * ("MovieRenderPipeline/QueueManifest.utxt"), where a render process reads it. Returns the duplicate, with the
	 * file's full path in OutManifestFilePath; null when the file could not be written.
	 */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	static UMoviePipelineQueue* SaveQueueToManifestFile(UMoviePipelineQueue* InPipelineQueue, FString& OutManifestFilePath);

	/** The manifest file's text, to send to a render farm. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	static FString ConvertManifestFileToString(const FString& InManifestFilePath);

	/** False when a job's map is not a saved map package: another process could not open it. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	static bool IsMapValidForRemoteRender(const TArray<UMoviePipelineExecutorJob*>& InJobs);
};
