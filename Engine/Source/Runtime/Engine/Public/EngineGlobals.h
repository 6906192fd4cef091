#pragma once

#include "CoreMinimal.h"

class UEngine;

/** The running engine: the game engine, or the editor engine in the editor. Null before start and after exit. */
extern ENGINE_API UEngine* GEngine;

/**
 * 1 when the engine runs as a game (started with -game), 0 when it runs as the editor. Not the engine's: code asks
 * IsRunningGame() instead; this stays only while a caller is left.
 */
ENGINE_API int32 StaticGameCheck();

/**
 * True while the engine runs code of a play-in-editor world (its tick). The engine declares it with the core
 * globals; in the stand-in the engine sets it, so it lives here.
 */
extern ENGINE_API bool GIsPlayInEditorWorld;
