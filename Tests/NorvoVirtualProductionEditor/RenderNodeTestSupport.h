#pragma once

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

/** A loopback UDP socket on an ephemeral port, where a controller of the render node would listen. */
class FRenderNodeUdpListener
{
public:
	FRenderNodeUdpListener();
	~FRenderNodeUdpListener();

	int Port() const { return BoundPort; }
	/** The next datagram, or false after TimeoutSeconds without one. */
	bool Receive(std::string& OutBytes, double TimeoutSeconds = 5.0);
	/** Every datagram until one contains Marker (included) or none comes for TimeoutSeconds. */
	std::vector<std::string> ReceiveUntil(const std::string& Marker, double TimeoutSeconds = 5.0);

private:
	int Socket = -1;
	int BoundPort = 0;
};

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
