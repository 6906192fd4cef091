#pragma once

#include "TestUdpReceiver.h"
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "Misc/FrameRate.h"
#include "Misc/Timecode.h"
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

/** The tick of TickResolution nearest the start of a frame of DisplayRate, as the Take Recorder starts and ends takes. */
int32 NearestTickOfFrame(int32 Frame, FFrameRate DisplayRate, FFrameRate TickResolution);

/**
 * A take of Frames frames of DisplayRate from FirstFrame, saved at TickResolution from the tick nearest its first
 * frame's start to the one nearest its end, with its take metadata (its TimecodeIn is its first frame's), in memory
 * (rooted until Release).
 */
ULevelSequence* MakeTakeAtTicks(const TCHAR* Name, FFrameRate DisplayRate, FFrameRate TickResolution, int32 FirstFrame, int32 Frames);

/**
 * A take at 59.94 frames a second as builds before the tick-resolution change saved it: 23976 ticks a second, its
 * timecode 14:00:08;16 (frame 3021472), played from the tick nearest that frame's start, which lies a fraction of a tick
 * before it. The engine, rounding its first tick down, starts it one frame early.
 */
struct FTakeSavedAt23976
{
	static const FFrameRate DisplayRate;
	static const FFrameRate TickResolution;
	static const FTimecode TimecodeIn;
	/** The frame of TimecodeIn, where the take's frames start. */
	static const int32 FirstFrame;

	static int32 NearestTick(int32 DisplayFrame) { return NearestTickOfFrame(DisplayFrame, DisplayRate, TickResolution); }
};

/** A take as FTakeSavedAt23976 describes, of Frames frames, named Name (rooted until Release). */
ULevelSequence* MakeTakeSavedAt23976(const TCHAR* Name, int32 Frames);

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
