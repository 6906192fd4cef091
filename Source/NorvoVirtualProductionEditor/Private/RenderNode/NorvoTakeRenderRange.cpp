#include "RenderNode/NorvoTakeRenderRange.h"

#include "LevelSequence.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "MovieScene.h"
#include "Takes/NorvoTakeFrames.h"

bool NorvoTakeRenderRange::RenderWholeTake(const UMoviePipelineExecutorJob& Job, UMoviePipelineOutputSetting& Output)
{
	const ULevelSequence* Sequence = Cast<ULevelSequence>(Job.Sequence.TryLoad());
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	int32 FirstFrame = 0;
	int32 EndFrame = 0;
	// A take of no frames has no range to give: it is left to the engine.
	if (!MovieScene || !NorvoTakeFrames::PlaybackFrames(*MovieScene, FirstFrame, EndFrame) || EndFrame <= FirstFrame)
	{
		return false;
	}
	Output.bUseCustomPlaybackRange = true;
	Output.CustomStartFrame = FirstFrame;
	Output.CustomEndFrame = EndFrame;
	return true;
}
