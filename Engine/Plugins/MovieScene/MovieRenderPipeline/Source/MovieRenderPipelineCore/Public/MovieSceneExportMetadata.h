#pragma once

#include "CoreMinimal.h"

/** One file a render wrote: its name relative to the output folder, and the frames it holds. */
struct FMovieSceneExportMetadataClip
{
	FString FileName;
	int32 StartFrame = 0;
	int32 EndFrame = 0;
	bool bHasAlpha = false;

	bool IsValid() const { return !FileName.IsEmpty(); }
	int32 GetDuration() const { return EndFrame - StartFrame; }
};

/** The files of one shot, by clip name and then by file extension. */
struct FMovieSceneExportMetadataShot
{
	TMap<FString, TMap<FString, FMovieSceneExportMetadataClip>> Clips;
	int32 HandleFrames = 0;
};

/** What a render wrote, shot by shot. */
struct FMovieSceneExportMetadata
{
	TArray<FMovieSceneExportMetadataShot> Shots;
};
