#pragma once

#include "CoreMinimal.h"
#include "NorvoVideoTypes.h"

class UMaterialInstanceDynamic;

/** Binding the editor's live video inputs into a camera's compositing materials. */
namespace NorvoCameraVideo
{
	/** "HasFill" and "HasKey" to 0: nothing bound yet. */
	void ClearVideoFlags(UMaterialInstanceDynamic& Material);

	/**
	 * Binds the video texture of a signal (Fill or Key) as the texture parameter of that name and sets "HasFill" or
	 * "HasKey" to 1. Without the editor module (a game), or without a video input of that signal, nothing is bound.
	 * True when a texture was bound.
	 */
	bool BindSignal(UMaterialInstanceDynamic& Material, ENorvoMediaIOSignal Signal);
}
