#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineSetting.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "MoviePipelineConfigBase.generated.h"

/** A list of movie-render settings, each held by the configuration itself. */
UCLASS(Abstract, BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineConfigBase : public UObject
{
	GENERATED_BODY()

public:
	/** The settings the user set, in their order. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	TArray<UMoviePipelineSetting*> GetUserSettings() const { return Settings; }

	/** The first setting of the class (or a subclass); disabled ones only with bIncludeDisabledSettings. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	UMoviePipelineSetting* FindSettingByClass(TSubclassOf<UMoviePipelineSetting> InClass, const bool bIncludeDisabledSettings = false) const;

	/** The setting of the class, added when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	UMoviePipelineSetting* FindOrAddSettingByClass(TSubclassOf<UMoviePipelineSetting> InClass, const bool bIncludeDisabledSettings = false);

	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void RemoveSetting(UMoviePipelineSetting* InSetting);

	/** Makes this configuration a copy of another: its settings are duplicated into this one. */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	virtual void CopyFrom(UMoviePipelineConfigBase* InConfig);

	template <typename SettingType>
	SettingType* FindSetting(const bool bIncludeDisabledSettings = false) const
	{
		return Cast<SettingType>(FindSettingByClass(SettingType::StaticClass(), bIncludeDisabledSettings));
	}

	template <typename SettingType>
	SettingType* FindOrAddSetting(const bool bIncludeDisabledSettings = false)
	{
		return Cast<SettingType>(FindOrAddSettingByClass(SettingType::StaticClass(), bIncludeDisabledSettings));
	}

protected:
	UPROPERTY(Instanced)
	TArray<UMoviePipelineSetting*> Settings;
};
