#include "MoviePipelineMasterConfig.h"

void UMoviePipelineMasterConfig::InitializeTransientSettings()
{
	TransientSettings.Reset();
}

TArray<UMoviePipelineSetting*> UMoviePipelineMasterConfig::GetAllSettings(const bool bIncludeDisabledSettings, const bool bIncludeTransientSettings) const
{
	TArray<UMoviePipelineSetting*> All;
	auto AddFrom = [&All, bIncludeDisabledSettings](const TArray<UMoviePipelineSetting*>& From)
	{
		for (UMoviePipelineSetting* Setting : From)
		{
			if (Setting && (bIncludeDisabledSettings || Setting->IsEnabled()))
			{
				All.Add(Setting);
			}
		}
	};
	AddFrom(Settings);
	if (bIncludeTransientSettings)
	{
		AddFrom(TransientSettings);
	}
	return All;
}

void UMoviePipelineMasterConfig::CopyFrom(UMoviePipelineConfigBase* InConfig)
{
	Super::CopyFrom(InConfig);
	TransientSettings.Reset();
}
