#pragma once

#include "CoreMinimal.h"
#include "Recorder/TakeRecorderParameters.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "TakeRecorderSettings.generated.h"

class UTakePreset;

/** The project's Take Recorder settings ("[/Script/TakeRecorder.TakeRecorderProjectSettings]" of the editor settings). */
UCLASS(config = EditorSettings, defaultconfig)
class TAKERECORDER_API UTakeRecorderProjectSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(config, EditAnywhere, Category = "Take Recorder", meta = (ShowOnlyInnerProperties))
	FTakeRecorderProjectParameters Settings;
};

/** The user's Take Recorder settings, with the take preset the panel opens with. */
UCLASS(config = EditorPerProjectUserSettings)
class TAKERECORDER_API UTakeRecorderUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(config, EditAnywhere, Category = "User Settings", meta = (ShowOnlyInnerProperties))
	FTakeRecorderUserParameters Settings;

	/** The folder take presets are saved in. */
	UPROPERTY(config, EditAnywhere, Category = "User Settings")
	FString PresetSaveDir = TEXT("/Game/Cinematics/Takes/Presets");

	/** The preset the panel sets its pending take up from when it opens. */
	UPROPERTY(config)
	TSoftObjectPtr<UTakePreset> LastOpenedPreset;
};
