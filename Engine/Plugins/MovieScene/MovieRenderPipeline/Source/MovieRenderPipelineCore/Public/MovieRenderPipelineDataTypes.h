#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "MovieRenderPipelineDataTypes.generated.h"

class UMoviePipelineExecutorJob;

/** Where a pipeline is in its work. */
UENUM(BlueprintType)
enum class EMovieRenderPipelineState : uint8
{
	/** Made, not initialised with a job yet. */
	Uninitialized = 0,
	/** Rendering the frames. */
	ProducingFrames = 1,
	/** Every frame rendered; the outputs finish their files. */
	Finalize = 2,
	/** The files are written; exports of the whole render run. */
	Export = 3,
	/** Done; the pipeline does nothing more. */
	Finished = 4,
};

/** Which frame of the render an output frame is. */
struct FMoviePipelineFrameOutputState
{
	/** Counts the frames written by this render, from 0. */
	int32 OutputFrameNumber = 0;
	/** The frame number in the sequence's display rate. */
	int32 SourceFrameNumber = 0;
	int32 ShotIndex = 0;
	/** The world time the frame shows, in seconds since the render began. */
	double WorldSeconds = 0.0;
};

/** The format arguments of a file name, and the metadata of a file. */
struct FMoviePipelineFormatArgs
{
	TMap<FString, FString> FilenameArguments;
	TMap<FString, FString> FileMetadata;
	UMoviePipelineExecutorJob* InJob = nullptr;
};

/** One rendered output frame handed to the output settings: its pixels and which frame it is. */
struct FMoviePipelineMergerOutputFrame
{
	FMoviePipelineFrameOutputState FrameOutputState;
	FIntPoint Resolution = FIntPoint(0, 0);
	TArray<FColor> Pixels;
};
