#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/FrameRate.h"
#include "Misc/Guid.h"
#include "Misc/Optional.h"
#include "Misc/QualifiedFrameTime.h"
#include "Misc/Timecode.h"

/**
 * The running application: its name and kind, and the engine clock of the current frame. The frame loop writes
 * the clock once per frame on the game thread. Any thread may read the clock's seconds (each is read whole); the
 * frame time and the timecode are game-thread data.
 */
class CORE_API FApp
{
public:
	// Identity

	/** The project's name, as set by whoever loads the project (the host); empty until then. */
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);
	/** True once a project name other than "None" is set. */
	static bool HasProjectName();
	static bool IsProjectNameEmpty();
	/** The executable's name for this engine build. */
	static FString GetName();
	static const TCHAR* GetBuildVersion();
	static FString GetBranchName();
	static FString GetBuildDate();
	static int32 GetEngineIsPromotedBuild();
	static bool IsEngineInstalled();
	static bool IsInstalled();
	/** Unique to this process. */
	static FGuid GetInstanceId();
	static FString GetInstanceName();
	static FGuid GetSessionId();
	static FString GetSessionName();
	static void SetSessionName(const FString& NewName);
	static FString GetSessionOwner();
	static void SetSessionOwner(const FString& NewOwner);

	// Kind of process

	/** True when the process runs as a game: not the editor, or the editor started with -game. */
	static bool IsGame();
	/** False for a commandlet (unless -AllowCommandletRendering), a dedicated server, or -nullrhi. */
	static bool CanEverRender();
	/** True with -unattended: nobody is there to answer a dialog. */
	static bool IsUnattended();
	static bool IsBenchmarking();
	static void SetBenchmarking(bool bVal);
	static bool ShouldUseThreadingForPerformance();

	// The engine clock (seconds)

	static double GetCurrentTime();
	static void SetCurrentTime(double Seconds);
	static double GetLastTime();
	/** Makes the current time the last time, before the frame loop moves the current time on. */
	static void UpdateLastTime();
	static double GetDeltaTime();
	static void SetDeltaTime(double Seconds);
	static double GetFixedDeltaTime();
	static void SetFixedDeltaTime(double Seconds);
	static bool UseFixedTimeStep();
	static void SetUseFixedTimeStep(bool bVal);
	static double GetIdleTime();
	static void SetIdleTime(double Seconds);
	static double GetIdleTimeOvershoot();
	static void SetIdleTimeOvershoot(double Seconds);

	// Timecode of the current frame (game thread)

	/** The current frame time as a timecode; 00:00:00:00 while the frame time is not set. */
	static FTimecode GetTimecode();
	/** The rate of the current frame time; the default FFrameRate while it is not set. */
	static FFrameRate GetTimecodeFrameRate();
	/** Sets the current frame time to the timecode at the rate. */
	UE_DEPRECATED(4.25, "Please use SetCurrentFrameTime")
	static void SetTimecodeAndFrameRate(FTimecode InTimecode, FFrameRate InTimecodeFrameRate);
	/** The frame time of the current frame; unset until a timecode provider sets it, and after it is invalidated. */
	static TOptional<FQualifiedFrameTime> GetCurrentFrameTime();
	static void SetCurrentFrameTime(FQualifiedFrameTime InFrameTime);
	static void InvalidateCurrentFrameTime();

	// Audio and focus

	static float GetVolumeMultiplier();
	static void SetVolumeMultiplier(float InVolumeMultiplier);
	static float GetUnfocusedVolumeMultiplier();
	static void SetUnfocusedVolumeMultiplier(float InVolumeMultiplier);
	static bool UseVRFocus();
	static void SetUseVRFocus(bool bInUseVRFocus);
	static bool HasVRFocus();
	static void SetHasVRFocus(bool bInHasVRFocus);
};
