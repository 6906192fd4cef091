/*
 * Holds process-wide application state behind FApp's static getters and setters. Clock values,
 * flags and audio multipliers live in atomics, so any thread reads whole values. Session name,
 * owner and the two ids sit in one mutex-guarded struct and are copied in and out whole. The
 * project name lives in the engine's global buffer and is written under that same mutex. Ids are
 * made on first read and then kept. Frame time and timecode share one optional value, so both
 * change together and both fall back to defaults once it is reset. Answers that come from
 * command-line switches are false until the command line is initialized.
 */
#include "Misc/App.h"
#include "CoreGlobals.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include <atomic>
#include <mutex>

namespace
{
	// Doubles of the engine clock are written by the frame loop and read from any thread: each is atomic so a
	// reader never sees half of an update.
	std::atomic<double> GCurrentTime{0.0};
	std::atomic<double> GLastTime{0.0};
	// Until the frame loop sets it, the delta is 1/30 s, about 0.0333.
	std::atomic<double> GDeltaTime{1.0 / 30.0};
	std::atomic<double> GFixedDeltaTime{1.0 / 30.0};
	std::atomic<bool> GUseFixedTimeStep{false};
	std::atomic<double> GIdleTime{0.0};
	std::atomic<double> GIdleTimeOvershoot{0.0};
	std::atomic<bool> GIsBenchmarking{false};
	std::atomic<float> GVolumeMultiplier{1.0f};
	std::atomic<float> GUnfocusedVolumeMultiplier{0.0f};
	std::atomic<bool> GUseVRFocus{false};
	std::atomic<bool> GHasVRFocus{false};

	/**
	 * The frame time of the current frame: game-thread data, as in the engine, with no lock. The timecode and its rate
	 * are derived from it on each call, so a change of frame time shows in both at once. A reader on another thread
	 * takes a copy made on the game thread.
	 */
	TOptional<FQualifiedFrameTime> GCurrentFrameTime;

	/** Identity values that are more than one word: read and written whole under one lock. */
	struct FAppState
	{
		// Guards every field below and also the writes to the project name buffer in
		// SetProjectName.
		std::mutex Mutex;
		FString SessionName;
		FString SessionOwner;
		FGuid InstanceId;
		FGuid SessionId;
	};

	FAppState& GetState()
	{
		// A function-local static is built on the first call with thread-safe initialization, so
		// early callers from any thread get the same instance.
		static FAppState State;
		return State;
	}

	// Returns a copy made while the lock is held, so the caller never sees a string in the middle
	// of a write.
	template <typename ValueType>
	ValueType ReadState(ValueType FAppState::*Member)
	{
		FAppState& State = GetState();
		std::lock_guard<std::mutex> Lock(State.Mutex);
		return State.*Member;
	}

	// The value is forwarded, so a temporary is moved into the field and a named value is copied.
	template <typename ValueType, typename ArgType>
	void WriteState(ValueType FAppState::*Member, ArgType&& Value)
	{
		FAppState& State = GetState();
		std::lock_guard<std::mutex> Lock(State.Mutex);
		State.*Member = Forward<ArgType>(Value);
	}

	/** Made on first use, so each stays the same for the life of the process. */
	FGuid GetOrMakeId(FGuid FAppState::*Member)
	{
		FAppState& State = GetState();
		std::lock_guard<std::mutex> Lock(State.Mutex);
		// The test and the creation happen under one lock, so two threads making the first call
		// both get the same id.
		FGuid& Id = State.*Member;
		if (!Id.IsValid())
		{
			Id = FGuid::NewGuid();
		}
		return Id;
	}

	bool HasCommandLineSwitch(const TCHAR* Switch)
	{
		// Before the command line is initialized, every switch reads as absent.
		const TCHAR* CommandLine = FCommandLine::IsInitialized() ? FCommandLine::Get() : nullptr;
		return CommandLine != nullptr && FParse::Param(CommandLine, Switch);
	}
}

const TCHAR* FApp::GetProjectName()
{
	// The engine's global buffer, so the pointer GetProjectName returns stays valid.
	return GInternalProjectName;
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	FAppState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	// A null name stores an empty one, which HasProjectName and IsProjectNameEmpty then treat as
	// no name.
	const TCHAR* Source = InProjectName != nullptr ? InProjectName : TEXT("");
	const int32 Capacity = (int32)UE_ARRAY_COUNT(GInternalProjectName);
	// A name that doesn't fit raises an ensure but is still copied, cut to what the buffer holds.
	ensureMsgf(FCString::Strlen(Source) < Capacity, TEXT("Project name '%s' is longer than %d characters and is cut short"), Source, Capacity - 1);
	FCString::Strncpy(GInternalProjectName, Source, Capacity);
}

bool FApp::HasProjectName()
{
	const TCHAR* Name = GetProjectName();
	// The text None, in any letter case, also counts as no project name, unlike
	// IsProjectNameEmpty, which only checks for an empty string.
	return Name[0] != 0 && FCString::Stricmp(Name, TEXT("None")) != 0;
}

bool FApp::IsProjectNameEmpty()
{
	return GetProjectName()[0] == 0;
}

FString FApp::GetName()
{
	return FString(TEXT("UE4Editor"));
}

const TCHAR* FApp::GetBuildVersion()
{
	return TEXT("++UE4+Release-4.27-CL-0");
}

FString FApp::GetBranchName()
{
	return FString(TEXT("++UE4+Release-4.27"));
}

FString FApp::GetBuildDate()
{
	return FString(__DATE__);
}

int32 FApp::GetEngineIsPromotedBuild()
{
	return 0;
}

bool FApp::IsEngineInstalled()
{
	return false;
}

bool FApp::IsInstalled()
{
	return false;
}

FGuid FApp::GetInstanceId()
{
	// Made on the first call and the same for every later call in this process.
	return GetOrMakeId(&FAppState::InstanceId);
}

FString FApp::GetInstanceName()
{
	// Keeps the first eight characters of the id's string form, so the result is the name, a dash,
	// then those eight characters.
	return FString::Printf(TEXT("%s-%s"), *GetName(), *GetInstanceId().ToString().Left(8));
}

FGuid FApp::GetSessionId()
{
	return GetOrMakeId(&FAppState::SessionId);
}

FString FApp::GetSessionName()
{
	return ReadState(&FAppState::SessionName);
}

void FApp::SetSessionName(const FString& NewName)
{
	WriteState(&FAppState::SessionName, NewName);
}

FString FApp::GetSessionOwner()
{
	return ReadState(&FAppState::SessionOwner);
}

void FApp::SetSessionOwner(const FString& NewOwner)
{
	WriteState(&FAppState::SessionOwner, NewOwner);
}

bool FApp::IsGame()
{
	// True outside the editor, and inside it only when IsRunningGame says so.
	return !GIsEditor || IsRunningGame();
}

bool FApp::CanEverRender()
{
	// A commandlet may render only with -AllowCommandletRendering. For example, a commandlet given
	// both that switch and -nullrhi still gets false from the next line.
	const bool bCommandletMayRender = !IsRunningCommandlet() || HasCommandLineSwitch(TEXT("AllowCommandletRendering"));
	return bCommandletMayRender && !IsRunningDedicatedServer() && !HasCommandLineSwitch(TEXT("nullrhi"));
}

bool FApp::IsUnattended()
{
	return HasCommandLineSwitch(TEXT("unattended"));
}

bool FApp::IsBenchmarking()
{
	return GIsBenchmarking;
}

void FApp::SetBenchmarking(bool bVal)
{
	GIsBenchmarking = bVal;
}

bool FApp::ShouldUseThreadingForPerformance()
{
	return true;
}

double FApp::GetCurrentTime()
{
	return GCurrentTime;
}

void FApp::SetCurrentTime(double Seconds)
{
	GCurrentTime = Seconds;
}

double FApp::GetLastTime()
{
	return GLastTime;
}

void FApp::UpdateLastTime()
{
	// Copies the current time as it stands now; GetLastTime then returns that value until the next
	// call.
	GLastTime = GCurrentTime.load();
}

double FApp::GetDeltaTime()
{
	return GDeltaTime;
}

void FApp::SetDeltaTime(double Seconds)
{
	GDeltaTime = Seconds;
}

double FApp::GetFixedDeltaTime()
{
	return GFixedDeltaTime;
}

void FApp::SetFixedDeltaTime(double Seconds)
{
	GFixedDeltaTime = Seconds;
}

bool FApp::UseFixedTimeStep()
{
	return GUseFixedTimeStep;
}

void FApp::SetUseFixedTimeStep(bool bVal)
{
	GUseFixedTimeStep = bVal;
}

double FApp::GetIdleTime()
{
	return GIdleTime;
}

void FApp::SetIdleTime(double Seconds)
{
	GIdleTime = Seconds;
}

double FApp::GetIdleTimeOvershoot()
{
	return GIdleTimeOvershoot;
}

void FApp::SetIdleTimeOvershoot(double Seconds)
{
	GIdleTimeOvershoot = Seconds;
}

FTimecode FApp::GetTimecode()
{
	// With no frame time set, a default-constructed timecode is returned.
	return GCurrentFrameTime.IsSet() ? GCurrentFrameTime->ToTimecode() : FTimecode();
}

FFrameRate FApp::GetTimecodeFrameRate()
{
	return GCurrentFrameTime.IsSet() ? GCurrentFrameTime->Rate : FFrameRate();
}

void FApp::SetTimecodeAndFrameRate(FTimecode InTimecode, FFrameRate InTimecodeFrameRate)
{
	// Timecode and rate are stored together as one frame time, and GetTimecode and
	// GetTimecodeFrameRate read them back from it.
	GCurrentFrameTime = FQualifiedFrameTime(InTimecode, InTimecodeFrameRate);
}

TOptional<FQualifiedFrameTime> FApp::GetCurrentFrameTime()
{
	// Returns a copy, which is unset if no frame time was set or it was invalidated.
	return GCurrentFrameTime;
}

void FApp::SetCurrentFrameTime(FQualifiedFrameTime InFrameTime)
{
	GCurrentFrameTime = InFrameTime;
}

void FApp::InvalidateCurrentFrameTime()
{
	// After this, GetTimecode and GetTimecodeFrameRate return their defaults until a frame time is
	// set again.
	GCurrentFrameTime.Reset();
}

float FApp::GetVolumeMultiplier()
{
	return GVolumeMultiplier;
}

void FApp::SetVolumeMultiplier(float InVolumeMultiplier)
{
	GVolumeMultiplier = InVolumeMultiplier;
}

float FApp::GetUnfocusedVolumeMultiplier()
{
	return GUnfocusedVolumeMultiplier;
}

void FApp::SetUnfocusedVolumeMultiplier(float InVolumeMultiplier)
{
	GUnfocusedVolumeMultiplier = InVolumeMultiplier;
}

bool FApp::UseVRFocus()
{
	return GUseVRFocus;
}

void FApp::SetUseVRFocus(bool bInUseVRFocus)
{
	GUseVRFocus = bInUseVRFocus;
}

bool FApp::HasVRFocus()
{
	return GHasVRFocus;
}

void FApp::SetHasVRFocus(bool bInHasVRFocus)
{
	GHasVRFocus = bInHasVRFocus;
}
