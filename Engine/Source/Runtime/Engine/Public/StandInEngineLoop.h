#pragma once

#include "CoreMinimal.h"
#include "UnrealEngine.h"

class FPendingCleanupObjects;
class UClass;
class UWorld;

/**
 * The engine's start, frame and end, shared by the editor host and the tests (the engine's FEngineLoop plays this
 * part in the editor process). The thread that calls PreInit is the game thread.
 *
 *   PreInit  command line, game or editor (-game), project paths and configuration, plugin discovery, the engine's
 *            start-up modules, then the plugin and project modules of the phases up to PostDefault
 *   Init     GEngine made and initialised (engine subsystems), FCoreDelegates::OnPostEngineInit, the PostEngineInit
 *            modules, GEngine->Start() (configured timecode provider and custom time step)
 *   Tick     OnBeginFrame, queued -ExecCmds and the "StandIn.AfterFrames" commands whose frame came (in the editor's
 *            or game's world), the game-thread queue drained, the engine clock advanced (custom time
 *            step or fixed step), timecode updated, engine and tickable objects ticked, garbage collected on its
 *            timer, the core ticker ticked, OnEndFrame, GFrameCounter advanced
 *   Exit     OnEnginePreExit, GEngine->PreExit (engine subsystems deinitialised), modules shut down in reverse
 *            order of loading, GEngine released, OnExit, the task graph shut down
 */
STANDIN_TEST_HOOK class ENGINE_API FStandInEngineLoop : public IEngineLoop
{
public:
	FStandInEngineLoop();
	virtual ~FStandInEngineLoop();
	FStandInEngineLoop(const FStandInEngineLoop&) = delete;
	FStandInEngineLoop& operator=(const FStandInEngineLoop&) = delete;

	/** Where the engine clock starts; by default the time of day, so the default timecode reads as a wall clock. */
	void SetEngineClockStart(double InSeconds) { EngineClockStart = InSeconds; }

	/**
	 * How many seconds the stand-in's time of day is set ahead of the machine's clock (negative: behind). The option
	 * -StandInTimeOfDay=hh:mm[:ss] sets it so that the time of day reads that time when the engine starts, as a
	 * studio presets its sync generator: the engine clock starts there and the capture cards' house reference runs on
	 * from it in real time. 0 without the option.
	 */
	double GetTimeOfDayShift() const { return TimeOfDayShift; }

	/**
	 * Whether the frames are paced in real time (an editor running until it is stopped) rather than stepped (tests,
	 * frame-limited runs, render nodes), where no real time passes between frames. Devices with a clock of their own
	 * (the capture cards' house reference) follow the machine's clock only when the frames are paced.
	 */
	void SetPacedInRealTime(bool bInPacedInRealTime) { bPacedInRealTime = bInPacedInRealTime; }
	bool IsPacedInRealTime() const { return bPacedInRealTime; }
	/** Whether the custom time step set the engine clock of the last frame (a locked genlock), waiting as it needed. */
	bool WasFrameTimedByCustomTimeStep() const { return bFrameTimedByCustomTimeStep; }

	/** False, with the reason in the log, when the project, a required plugin or a module of these phases is missing. */
	bool PreInit(const FString& ProjectFile, const FString& CommandLine);
	/** 0 when the engine runs; non-zero (with the reason in the log) when it could not be made or a module failed. */
	int32 Init() override;
	/** One frame of DeltaSeconds; 0 or less takes the fixed frame rate's step (exact, not rounded to a float). */
	void Tick(float DeltaSeconds);
	void Tick() override { Tick(0.f); }
	void Exit();
	/** Deletes every object handed to BeginCleanup so far; the frame does this a frame after they were handed over. */
	void ClearPendingCleanupObjects() override;

	/**
	 * The step of one frame at the engine's frame rate (the fixed one when used, otherwise 30 frames a second). A fixed
	 * rate the loop cannot run (see the project's FixedFrameRate) is refused with an error and the last one kept.
	 */
	float GetFixedDeltaSeconds() const;
	bool IsInitialized() const { return bInitialized; }
	/** How many frames Tick ran. */
	uint64 GetFrameCount() const { return FramesTicked; }

	/** Garbage collection runs when this much engine time passed since the last one (configured default 61.1 s). */
	void SetGarbageCollectionInterval(double InSeconds) { GarbageCollectionInterval = InSeconds; }

	/** Runs every task queued for the game thread, including tasks those tasks queue. */
	static void PumpGameThread();

	/** Broadcast every frame while the process runs as the editor, for objects that tick in the editor only. */
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnEditorTick, float /*DeltaSeconds*/);
	static FOnEditorTick& OnEditorTick();

	/** The running loop, or null. */
	static FStandInEngineLoop* Get();

private:
	bool LoadModulesForPhase(int32 LoadingPhase);
	UClass* FindEngineClass() const;
	void RunDeferredCommands();
	/** The world console commands run in: the editor's map, or the game's world. */
	UWorld* GetConsoleWorld() const;
	/** "StandIn.AfterFrames N Command": the host's way to run a command some frames later (the end of a take). */
	void ExecAfterFrames(const TArray<FString>& Arguments);
	void AdvanceEngineClock(double DeltaSeconds);
	double GetFixedStep() const;
	void ConditionalCollectGarbage();
	/** Reads -StandInTimeOfDay=; false, with the reason in the log, for a value that is no time of day. */
	bool ReadTimeOfDayOption(const FString& CommandLine);

	FString ProjectFilePath;
	double EngineClockStart = -1.0;
	double TimeOfDayShift = 0.0;
	double GarbageCollectionInterval = 61.1;
	double LastGarbageCollectionTime = 0.0;
	TArray<FString> DeferredCommands;
	/** What was handed to BeginCleanup during the previous frame, deleted at the end of this one. */
	FPendingCleanupObjects* PendingCleanupObjects = nullptr;
	TArray<TPair<uint64, FString>> FrameDelayedCommands;
	class IConsoleObject* AfterFramesCommand = nullptr;
	uint64 FramesTicked = 0;
	/** The step of the last fixed rate the loop could run; whether the rate now set is refused (reported once). */
	mutable double LastRunnableStep = 1.0 / 30.0;
	mutable bool bFixedFrameRateRefused = false;
	bool bPacedInRealTime = false;
	bool bFrameTimedByCustomTimeStep = false;
	bool bPreInitialized = false;
	bool bInitialized = false;
	bool bExited = false;
};
