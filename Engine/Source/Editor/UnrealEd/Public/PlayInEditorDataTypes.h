#pragma once

#include "CoreMinimal.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Misc/Optional.h"
#include "Templates/SubclassOf.h"

class AGameModeBase;
class ULevelEditorPlaySettings;

/** Whether a session plays (a player and a game mode) or simulates (the world runs without a player). */
enum class EPlaySessionWorldType : uint8
{
	PlayInEditor,
	SimulateInEditor,
};

/** Where a session runs; the stand-in plays in the editor process. */
enum class EPlaySessionDestinationType : uint8
{
	InProcess,
	NewProcess,
	Launcher,
};

/** What a play session asked for with UEditorEngine::RequestPlaySession. */
struct FRequestPlaySessionParams
{
	/** Where the player starts; the map's start when unset. */
	TOptional<FVector> StartLocation;
	TOptional<FRotator> StartRotation;
	/** The play settings to use; the editor's own when null. */
	ULevelEditorPlaySettings* EditorPlaySettings = nullptr;
	/** The game mode to play with instead of the map's. */
	TSubclassOf<AGameModeBase> GameModeOverride;
	/** A map to play instead of the editor's. */
	FString GlobalMapOverride;
	EPlaySessionWorldType WorldType = EPlaySessionWorldType::PlayInEditor;
	EPlaySessionDestinationType SessionDestination = EPlaySessionDestinationType::InProcess;
};
