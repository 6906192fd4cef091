#pragma once

#include "CoreMinimal.h"

/** What the editor's Play toolbar and menu commands do. */
class UNREALED_API FPlayWorldCommandCallbacks
{
public:
	/** Requests a play-in-editor session (it starts at the next editor tick). */
	static void StartPlayFromHere();
	static void RepeatLastPlay_Clicked();
	/** A play world exists. */
	static bool HasPlayWorld();
	static bool HasPlayWorldAndPaused();
	static bool HasPlayWorldAndRunning();
	static bool IsInPIE();
	static bool IsInSIE();
};
