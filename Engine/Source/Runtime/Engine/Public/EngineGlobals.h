#pragma once

#include "CoreMinimal.h"

class UEngine;

/** The running engine: the game engine, or the editor engine in the editor. Null before start and after exit. */
extern ENGINE_API UEngine* GEngine;

/**
 * True while the engine runs code of a play-in-editor world (its tick). The engine declares it with the core
 * globals; in the stand-in the engine sets it, so it lives here.
 */
extern ENGINE_API bool GIsPlayInEditorWorld;
