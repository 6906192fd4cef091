#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "MoviePipelineSetting.generated.h"

class UMoviePipeline;

/**
 * One setting of a movie-render configuration (output, game overrides, ...). A setting may add to the command line
 * of a render process that renders its job elsewhere.
 */
UCLASS(Abstract, BlueprintType, DefaultToInstanced, EditInlineNew)
class MOVIERENDERPIPELINECORE_API UMoviePipelineSetting : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	bool IsEnabled() const { return bEnabled; }
	UFUNCTION(BlueprintCallable, Category = "Movie Render Pipeline")
	void SetIsEnabled(bool bInEnabled) { bEnabled = bInEnabled; }

	/** May be set on a shot configuration. */
	virtual bool IsValidOnShots() const { return true; }
	/** May be set on the master configuration. */
	virtual bool IsValidOnMaster() const { return true; }
	/** Whether the setting's name is shown; the defaults are the engine's. */
	virtual bool IgnoreTransientFilters() const { return false; }

	/**
	 * Adds what a new render process needs for this setting: URL parameters to the map's URL ("?game=..."), and
	 * options to its command line (each with a leading blank).
	 */
	virtual void BuildNewProcessCommandLine(FString& InOutUnrealURLParams, FString& InOutCommandLineArgs) const {}

	/** The pipeline that renders with this setting tells it so as it starts. */
	void OnMoviePipelineInitialized(UMoviePipeline* InPipeline);
	/** The pipeline that renders with this setting, while it exists. */
	UMoviePipeline* GetPipeline() const;

protected:
	virtual void SetupForPipelineImpl(UMoviePipeline* InPipeline) {}

	UPROPERTY()
	bool bEnabled = true;

private:
	TWeakObjectPtr<UMoviePipeline> CachedPipeline;
};
