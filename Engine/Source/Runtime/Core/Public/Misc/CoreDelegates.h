#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"

/**
 * Process-wide events of the engine's life. The frame loop (the host, or a test stepping frames) broadcasts
 * OnBeginFrame and OnEndFrame around each frame, and OnEnginePreExit, OnPreExit and OnExit, in that order, as the
 * process shuts down.
 */
class CORE_API FCoreDelegates
{
public:
	/** At the beginning of each frame, on the game thread. */
	static FSimpleMulticastDelegate OnBeginFrame;
	/** At the end of each frame, on the game thread. */
	static FSimpleMulticastDelegate OnEndFrame;
	static FSimpleMulticastDelegate OnBeginFrameRT;
	static FSimpleMulticastDelegate OnEndFrameRT;

	/** Once the engine's core systems are up, before the engine itself starts. */
	static FSimpleMulticastDelegate OnInit;
	/** At the end of the engine's initialisation, before the modules of the PostEngineInit phase load. */
	static FSimpleMulticastDelegate OnPostEngineInit;
	/** At the very end of the start-up, just before the first frame. */
	static FSimpleMulticastDelegate OnFEngineLoopInitComplete;
	static FSimpleMulticastDelegate OnAllModuleLoadingPhasesComplete;

	/** Before the engine shuts down, while every module is still loaded. */
	static FSimpleMulticastDelegate OnEnginePreExit;
	/** Before the core modules shut down. */
	static FSimpleMulticastDelegate OnPreExit;
	/** When the application is about to exit. */
	static FSimpleMulticastDelegate OnExit;

	static FSimpleMulticastDelegate ApplicationWillTerminateDelegate;
	static FSimpleMulticastDelegate ApplicationWillDeactivateDelegate;
	static FSimpleMulticastDelegate ApplicationHasReactivatedDelegate;
	static FSimpleMulticastDelegate ApplicationWillEnterBackgroundDelegate;
	static FSimpleMulticastDelegate ApplicationHasEnteredForegroundDelegate;
};
