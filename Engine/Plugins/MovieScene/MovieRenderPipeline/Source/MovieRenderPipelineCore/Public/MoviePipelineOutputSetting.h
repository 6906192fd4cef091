#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "MoviePipelineSetting.h"
#include "MoviePipelineOutputSetting.generated.h"

/** Where and how a render's frames are written. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineOutputSetting : public UMoviePipelineSetting
{
	GENERATED_BODY()

public:
	UMoviePipelineOutputSetting()
	{
		OutputDirectory.Path = TEXT("{project_dir}/Saved/MovieRenders/");
	}

	virtual bool IsValidOnShots() const override { return false; }

	/**
	 * The folder of the frames. It and FileNameFormat may hold format tags, resolved for each frame: {project_dir},
	 * {sequence_name}, {job_name}, {level_name}, {frame_number} (zero-padded by ZeroPadFrameNumbers, moved by
	 * FrameNumberOffset), {frame_number_rel}, {frame_rate}, {output_resolution}, {date}, {time} and {ext}.
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FDirectoryPath OutputDirectory;

	/** The name of each frame's file, with format tags such as "{sequence_name}" and "{frame_number}". */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FString FileNameFormat = TEXT("{sequence_name}.{frame_number}");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FIntPoint OutputResolution = FIntPoint(1920, 1080);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	bool bOverrideExistingOutput = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	int32 ZeroPadFrameNumbers = 4;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	int32 FrameNumberOffset = 0;

	/** Render CustomStartFrame up to (not including) CustomEndFrame instead of the sequence's playback range. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Frames")
	bool bUseCustomPlaybackRange = false;

	/** The first display frame rendered, in the sequence's own frame numbers. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Frames")
	int32 CustomStartFrame = 0;

	/** The display frame the render stops before; at or before the start, the render runs to the playback range's end. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Frames")
	int32 CustomEndFrame = 0;
};
