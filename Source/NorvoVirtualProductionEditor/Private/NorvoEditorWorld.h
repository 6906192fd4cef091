#pragma once

#include "CoreMinimal.h"

class UWorld;

/**
 * The world of a running game or play-in-editor session: the last game world of the engine's world contexts, or the
 * first play-in-editor world (editor only) that exists; null when there is neither.
 */
NORVOVIRTUALPRODUCTIONEDITOR_API UWorld* FindGameOrPlayInEditorWorld();
