#include "MoviePipelineConfigBase.h"

#include "UObject/UObjectGlobals.h"

UMoviePipelineSetting* UMoviePipelineConfigBase::FindSettingByClass(TSubclassOf<UMoviePipelineSetting> InClass, const bool bIncludeDisabledSettings) const
{
	for (UMoviePipelineSetting* Setting : Settings)
	{
		if (Setting && Setting->IsA(InClass) && (bIncludeDisabledSettings || Setting->IsEnabled()))
		{
			return Setting;
		}
	}
	return nullptr;
}

UMoviePipelineSetting* UMoviePipelineConfigBase::FindOrAddSettingByClass(TSubclassOf<UMoviePipelineSetting> InClass, const bool bIncludeDisabledSettings)
{
	if (UMoviePipelineSetting* Found = FindSettingByClass(InClass, bIncludeDisabledSettings))
	{
		return Found;
	}
	UClass* SettingClass = InClass.Get();
	if (!SettingClass || SettingClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UMoviePipelineSetting* Setting = NewObject<UMoviePipelineSetting>(this, SettingClass, NAME_None, RF_Transactional);
	Settings.Add(Setting);
	return Setting;
}

void UMoviePipelineConfigBase::RemoveSetting(UMoviePipelineSetting* InSetting)
{
	Settings.Remove(InSetting);
}

void UMoviePipelineConfigBase::CopyFrom(UMoviePipelineConfigBase* InConfig)
{
	if (!InConfig || InConfig == this)
	{
		return;
	}
	Settings.Reset();
	for (UMoviePipelineSetting* Setting : InConfig->Settings)
	{
		if (Setting)
		{
			Settings.Add(DuplicateObject<UMoviePipelineSetting>(Setting, this));
		}
	}
}
