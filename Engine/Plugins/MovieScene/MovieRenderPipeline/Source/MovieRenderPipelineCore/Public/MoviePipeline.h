#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Misc/FrameRate.h"
#include "MovieRenderPipelineDataTypes.h"
#include "MovieSceneExportMetadata.h"
#include "UObject/Object.h"
#include "MoviePipeline.generated.h"

class ULevelSequence;
class UMoviePipelineExecutorJob;
class UMoviePipelineMasterConfig;
class UWorld;

/**
 * Renders one job in the world it was made in: from Initialize on, one output frame each engine frame over the
 * sequence's playback range (or the output setting's custom range), each handed to the job's enabled output settings,
 * then Finalize, Export and Finished. There is no renderer here: a frame's image is the view family's render target,
 * a flat colour made from the world time the family shows (after every scene view extension set the family up), so
 * what the extensions did is visible in the files.
 */
UCLASS(Blueprintable)
class MOVIERENDERPIPELINECORE_API UMoviePipeline : public UObject
{
	GENERATED_BODY()

public:
	UMoviePipeline();

	/** Starts rendering the job; its configuration and sequence are read now. A pipeline renders one job once. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void Initialize(UMoviePipelineExecutorJob* InJob);

	/** Stops at the next frame; with bIsError the render ends as failed. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void RequestShutdown(bool bIsError = false);

	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	bool IsShutdownRequested() const { return bShutdownRequested; }

	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	EMovieRenderPipelineState GetPipelineState() const { return PipelineState; }

	/** The job's configuration the pipeline renders by. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	UMoviePipelineMasterConfig* GetPipelineMasterConfig() const;

	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	UMoviePipelineExecutorJob* GetCurrentJob() const { return CurrentJob; }

	/** When Initialize ran (UTC). */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	FDateTime GetInitializationTime() const { return InitializationTime; }

	/** Every file written so far, shot by shot. */
	const FMovieSceneExportMetadata& GetOutputMetadata() const { return OutputMetadata; }

	/**
	 * Replaces each {tag} of InFormatString by its value for this render (and frame, when InOutputState is given);
	 * InFormatOverrides win over the render's own values. Unknown tags stay as they are.
	 */
	void ResolveFilenameFormatArguments(const FString& InFormatString, const TMap<FString, FString>& InFormatOverrides, FString& OutFinalPath, FMoviePipelineFormatArgs& OutFinalFormatArgs, const FMoviePipelineFrameOutputState* InOutputState = nullptr, const int32 InFrameNumberOffset = 0) const;

	/** Records a written file (ImageSequenceFileName, relative to the output folder) in the output metadata. */
	void AddFrameToOutputMetadata(const FString& ClipName, const FString& ImageSequenceFileName, const FMoviePipelineFrameOutputState& FrameOutputState, const FString& Extension, const bool bHasAlpha);

	/** Frames rendered so far, and of the whole render (0 before Initialize). */
	int32 GetNumOutputFramesProduced() const { return OutputFramesProduced; }
	int32 GetNumOutputFramesTotal() const { return OutputFramesTotal; }

	/** The work ended: the pipeline and whether it ended in a fatal error. */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMoviePipelineFinishedNative, UMoviePipeline*, bool /*bFatalError*/);
	FOnMoviePipelineFinishedNative& OnMoviePipelineFinished() { return OnMoviePipelineFinishedDelegateNative; }

	/** Why the render failed, when it did. */
	FText GetErrorReason() const { return ErrorReason; }

	void BeginDestroy() override;

private:
	void OnEngineTickEndFrame();
	void RenderFrame();
	void Fail(const FText& Reason);
	void Finish(bool bFatalError);
	void StopTicking();

	UPROPERTY(Transient)
	UMoviePipelineExecutorJob* CurrentJob = nullptr;
	UPROPERTY(Transient)
	ULevelSequence* TargetSequence = nullptr;

	EMovieRenderPipelineState PipelineState = EMovieRenderPipelineState::Uninitialized;
	FDateTime InitializationTime;
	FMovieSceneExportMetadata OutputMetadata;
	FText ErrorReason;
	FFrameRate DisplayRate;
	/** The display frames rendered: [FirstFrame, FirstFrame + OutputFramesTotal). */
	int32 FirstFrame = 0;
	int32 OutputFramesTotal = 0;
	int32 OutputFramesProduced = 0;
	FDelegateHandle EndFrameHandle;
	bool bShutdownRequested = false;
	bool bShutdownIsError = false;
	FOnMoviePipelineFinishedNative OnMoviePipelineFinishedDelegateNative;
};
