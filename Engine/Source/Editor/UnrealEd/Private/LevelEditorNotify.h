#pragma once

#include "CoreMinimal.h"
#include "UnrealEdMisc.h"

class UWorld;

/** Tells the level editor (when its module is loaded) that the editor's map changed. */
void NotifyLevelEditorMapChanged(UWorld* World, EMapChangeType MapChangeType);
