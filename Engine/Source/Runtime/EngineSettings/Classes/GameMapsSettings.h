#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "GameMapsSettings.generated.h"

/** The project's maps and modes: which map the editor and a game open first, and the game mode used by default. */
UCLASS(config = Engine, defaultconfig)
class ENGINESETTINGS_API UGameMapsSettings : public UObject
{
	GENERATED_BODY()

public:
	UGameMapsSettings();

	/** The map the editor opens when it starts; none for a blank map. */
	UPROPERTY(config, EditAnywhere, Category = DefaultMaps, meta = (AllowedClasses = "World"))
	FSoftObjectPath EditorStartupMap;

	/** The map a game opens when it starts; none for a blank map. */
	UPROPERTY(config, EditAnywhere, Category = DefaultMaps, meta = (AllowedClasses = "World"))
	FSoftObjectPath GameDefaultMap;

	/** The game mode of maps whose world settings name none. */
	UPROPERTY(config, EditAnywhere, NoClear, Category = DefaultModes, meta = (MetaClass = "GameModeBase", DisplayName = "Default GameMode"))
	FSoftClassPath GlobalDefaultGameMode;

	/** The game's default map as a package path ("/Game/Maps/Stage"). */
	static FString GetGameDefaultMap();
	static FString GetGlobalDefaultGameMode();
	static void SetGlobalDefaultGameMode(const FString& NewGameMode);
};
