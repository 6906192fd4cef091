#include "MoviePipelineGameOverrideSetting.h"

void UMoviePipelineGameOverrideSetting::BuildNewProcessCommandLine(FString& InOutUnrealURLParams, FString& InOutCommandLineArgs) const
{
	// A render process shows no loading screen over its first frames.
	InOutCommandLineArgs += TEXT(" -NoLoadingScreen");
	if (bDisableTextureStreaming)
	{
		InOutCommandLineArgs += TEXT(" -NoTextureStreaming");
	}
}
