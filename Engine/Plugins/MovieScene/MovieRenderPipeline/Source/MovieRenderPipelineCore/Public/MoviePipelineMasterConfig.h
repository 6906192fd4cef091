#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineConfigBase.h"
#include "MoviePipelineMasterConfig.generated.h"

/** The settings of a whole render job; a preset asset, or the job's own copy of one. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineMasterConfig : public UMoviePipelineConfigBase
{
	GENERATED_BODY()

public:
	/**
	 * Makes the settings a render needs that the user did not set (the engine's project defaults). This editor has
	 * no project defaults for renders, so there are none; the call is kept so callers read as on the engine.
	 */
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void InitializeTransientSettings();

	/** The transient settings made by InitializeTransientSettings. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	TArray<UMoviePipelineSetting*> GetTransientSettings() const { return TransientSettings; }

	/** The user's settings, then (with bIncludeTransientSettings) the transient ones; disabled ones only when asked. */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	TArray<UMoviePipelineSetting*> GetAllSettings(const bool bIncludeDisabledSettings = false, const bool bIncludeTransientSettings = false) const;

	virtual void CopyFrom(UMoviePipelineConfigBase* InConfig) override;

private:
	UPROPERTY(Transient, Instanced)
	TArray<UMoviePipelineSetting*> TransientSettings;
};
