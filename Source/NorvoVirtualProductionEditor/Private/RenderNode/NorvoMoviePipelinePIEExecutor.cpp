#include "RenderNode/NorvoMoviePipelinePIEExecutor.h"

#include "RenderNode/NorvoMoviePipelineExecutorGetters.h"

UNorvoMoviePipelinePIEExecutor::~UNorvoMoviePipelinePIEExecutor()
{
}

UNorvoMoviePipelineExecutorJob* UNorvoMoviePipelinePIEExecutor::GetActiveJob()
{
	return NorvoMoviePipelineExecutorGetters::GetActiveJob(Queue, CurrentPipelineIndex);
}

int32 UNorvoMoviePipelinePIEExecutor::GetCurrentPipelineIndex()
{
	return CurrentPipelineIndex;
}

FTimespan UNorvoMoviePipelinePIEExecutor::GetEstimatedTimeRemaining()
{
	return NorvoMoviePipelineExecutorGetters::GetEstimatedTimeRemaining(ActiveMoviePipeline);
}

int32 UNorvoMoviePipelinePIEExecutor::GetProgressPercentage()
{
	return NorvoMoviePipelineExecutorGetters::GetProgressPercentage(ActiveMoviePipeline, -1);
}

bool UNorvoMoviePipelinePIEExecutor::GetTimeElapsed(FTimespan& OutTimeElapsed)
{
	return NorvoMoviePipelineExecutorGetters::GetTimeElapsed(ActiveMoviePipeline, OutTimeElapsed);
}

bool UNorvoMoviePipelinePIEExecutor::TriggerOutputUpload()
{
	return false;
}
