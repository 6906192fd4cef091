#pragma once

#include "TestUdpReceiver.h"
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class ULevelSequence;
class UMoviePipelineExecutorJob;
class UMoviePipelineOutputSetting;
class UMoviePipelineQueue;

/**
 * The example project with a recorded take's map, "/Game/Maps/RenderTake": the stage rig it was saved with (stage,
 * record camera, tracked camera, media box, a receiver tagged "QLR-Remove") and actors that are no rig ("KeptCamera",
 * "KeptTagged" with another tag).
 */
class FRenderNodeProject : public FNorvoTestProject
{
public:
	FRenderNodeProject();
};

/** The names of the rig actors in the take's map, and of the actors a render keeps. */
extern const TCHAR* const GRenderTakeRigActors[5];
extern const TCHAR* const GRenderTakeKeptActors[2];

/** A level sequence in memory (rooted until Release): DisplayRate frames a second over [StartFrame, EndFrame). */
ULevelSequence* MakeRenderSequence(const TCHAR* Name, FFrameRate DisplayRate, int32 StartFrame, int32 EndFrame);
void ReleaseRenderSequence(ULevelSequence* Sequence);

/**
 * A queue of one job of JobClass for the take's map and Sequence, configured from the plugin's master configuration
 * with the output (8 by 8 pixels) going under OutputDirectory as "{sequence_name}_CamA.{frame_number}".
 */
UMoviePipelineQueue* MakeRenderQueue(ULevelSequence* Sequence, const FString& OutputDirectory, UClass* JobClass = nullptr);
UMoviePipelineOutputSetting* OutputSettingOf(UMoviePipelineQueue* Queue);

/** The red, green and blue bytes of a PNG file's first pixel as one number (the render's milliseconds); -1 when unreadable. */
int64 ReadFirstPixelMilliseconds(const FString& PngFile);

/** Sets the process command line for one test and puts the earlier one back. */
class FScopedRenderCommandLine
{
public:
	explicit FScopedRenderCommandLine(const FString& Options);
	~FScopedRenderCommandLine();

private:
	FString Original;
};
