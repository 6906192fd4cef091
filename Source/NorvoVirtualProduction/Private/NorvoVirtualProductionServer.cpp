#include "NorvoVirtualProductionServer.h"

#include "Animations/NorvoAnimationKeyCharacter.h"
#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "INorvoVirtualProduction.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "HAL/PlatformTime.h"
#include "IPAddress.h"
#include "Misc/App.h"
#include "Misc/ScopeLock.h"
#include "MultiEngine/NorvoEightBytes.h"
#include "MultiEngine/NorvoMultiEngineCommands.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoPeerLogLimiter.h"
#include "NorvoVirtualProductionSettings.h"
#include "SocketSubsystem.h"
#include "UObject/UObjectGlobals.h"

#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"

namespace
{
	/** The bridge lives until the process ends; its destruction stops the maker's server. */
	TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe>& BridgeStorage()
	{
		static TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe> Bridge;
		return Bridge;
	}

	/** Guards the bridge's creation and its start: a start and the module's shut-down never overlap. */
	FCriticalSection& CreationLock()
	{
		static FCriticalSection Lock;
		return Lock;
	}

	/** What became of the start for the runtime module's current lifetime. */
	struct FServerStartState
	{
		/** Whether the start was scheduled or ruled out (multi-engine disabled) since the module started. */
		bool bDecided = false;
		/** The core ticker that starts the server once the delay is over; invalid when none is pending. */
		FDelegateHandle TickerHandle;
		/** Moves on at every shut-down, so a scheduling request queued before it comes to nothing. */
		uint32 Lifetime = 0;
		/** Whether this bridge started the maker's server, which then stops with the module. */
		bool bServerStarted = false;
	};

	FServerStartState& StartState()
	{
		static FServerStartState State;
		return State;
	}

	const float ServerStartDelaySeconds = 5.0f;
	const uint16 ServerPort = 10001;

	/**
	 * Lines that other engines' commands cause: an engine that floods this one with commands gets one line of each
	 * kind in this time, with the count of those held back.
	 */
	const double PeerLogIntervalSeconds = 5.0;

	FNorvoPeerLogLimiter& PeerLogLimiter()
	{
		static FNorvoPeerLogLimiter Limiter(PeerLogIntervalSeconds);
		return Limiter;
	}

	/**
	 * Writes a line that another engine's command caused, unless one of its kind was written within the interval. The
	 * maker's server passes on only commands of the configured engines, without saying which: they count as one sender.
	 */
	void LogPeerLine(const TCHAR* Kind, ELogVerbosity::Type Verbosity, const FString& Line)
	{
		int32 Suppressed = 0;
		if (!PeerLogLimiter().Allow(TEXT("multi-engine"), Kind, FPlatformTime::Seconds(), Suppressed))
		{
			return;
		}
		if (Verbosity == ELogVerbosity::Warning)
		{
			UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("%s"), *Line);
		}
		else
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("%s"), *Line);
		}
		if (Suppressed > 0)
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("%d more lines like the one above were held back in the last %.0f seconds"), Suppressed, PeerLogIntervalSeconds);
		}
	}

#if WITH_EDITOR
	/** The play or stop command last handed to the game thread and not run yet; repeats of it add nothing to the queue. */
	struct FPendingPlayInEditor
	{
		FCriticalSection Lock;
		bool bPending = false;
		bool bPlay = false;
		uint32 Sequence = 0;
	};

	FPendingPlayInEditor& PendingPlayInEditor()
	{
		static FPendingPlayInEditor Pending;
		return Pending;
	}
#endif
}

FNorvoVirtualProductionServer::FNorvoVirtualProductionServer() = default;

FNorvoVirtualProductionServer::~FNorvoVirtualProductionServer()
{
	StopServer();
}

FNorvoVirtualProductionServer& FNorvoVirtualProductionServer::Get()
{
	FScopeLock Lock(&CreationLock());
	TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe>& Bridge = BridgeStorage();
	if (!Bridge.IsValid())
	{
		Bridge = TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe>(new FNorvoVirtualProductionServer());
	}
	FServerStartState& State = StartState();
	// Once the runtime module has shut down nothing schedules a start, until it starts again.
	if (!State.bDecided && INorvoVirtualProduction::IsAvailable())
	{
		State.bDecided = true;
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		if (!(Settings && Settings->bDisableMultiEngine))
		{
			ScheduleStartLocked();
		}
	}
	return *Bridge;
}

void FNorvoVirtualProductionServer::ScheduleStartLocked()
{
	// The core ticker belongs to the game thread; a first call from elsewhere schedules through it.
	if (!IsInGameThread())
	{
		const uint32 Lifetime = StartState().Lifetime;
		AsyncTask(ENamedThreads::GameThread, [Lifetime]()
		{
			FScopeLock Lock(&CreationLock());
			if (StartState().Lifetime == Lifetime)
			{
				ScheduleStartLocked();
			}
		});
		return;
	}
	// On the game thread in engine time: the delay passes only while frames run, and a process that stops within
	// it leaves nothing behind.
	StartState().TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float)
	{
		FScopeLock Lock(&CreationLock());
		StartState().TickerHandle.Reset();
		TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe> Bridge = BridgeStorage();
		if (Bridge.IsValid() && INorvoVirtualProduction::IsAvailable())
		{
			StartState().bServerStarted = Bridge->StartServer();
		}
		return false;
	}), ServerStartDelaySeconds);
}

void FNorvoVirtualProductionServer::Shutdown()
{
	TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe> Bridge;
	{
		FScopeLock Lock(&CreationLock());
		FServerStartState& State = StartState();
		FTicker::GetCoreTicker().RemoveTicker(State.TickerHandle);
		State.TickerHandle.Reset();
		State.bDecided = false;
		++State.Lifetime;
		if (State.bServerStarted)
		{
			Bridge = BridgeStorage();
			State.bServerStarted = false;
		}
	}
	// The server calls into this module's objects from its thread: it stops with the module. Stopping waits for
	// that thread, so it happens outside the lock its callbacks might need.
	if (Bridge.IsValid())
	{
		Bridge->StopServer();
	}
}

bool FNorvoVirtualProductionServer::IsCreated()
{
	FScopeLock Lock(&CreationLock());
	return BridgeStorage().IsValid();
}

FString FNorvoVirtualProductionServer::GetOwnAddress()
{
	if (ISocketSubsystem* SocketSubsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM))
	{
		TSharedRef<FInternetAddr> Multihome = SocketSubsystem->CreateInternetAddr();
		if (SocketSubsystem->GetMultihomeAddress(Multihome))
		{
			return Multihome->ToString(false);
		}
	}
	return FString();
}

bool FNorvoVirtualProductionServer::StartServer()
{
	// Where the server listens is the library's own configuration.
	if (norvo::NorvoVirtualProductionServer::instance()->start(this, ServerPort, ServerPort))
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Started Norvo Virtual Production server"));
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		FIPv4Address PreviewAddress;
		if (Settings && UNorvoFunctionLibrary::Parse(Settings->PreviewEngineIpAddress, PreviewAddress))
		{
			FScopeLock Lock(&IpsLock);
			BroadcastIps.AddUnique(PreviewAddress);
		}
		return true;
	}
	UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not start Norvo Virtual Production server. Another instance of Unreal Engine is running, check task manager"));
	return false;
}

void FNorvoVirtualProductionServer::SetIps(const TArray<FIPv4Address>& Ips)
{
	FScopeLock Lock(&IpsLock);
	BroadcastIps = Ips;
}

TArray<FIPv4Address> FNorvoVirtualProductionServer::GetIps() const
{
	FScopeLock Lock(&IpsLock);
	return BroadcastIps;
}

void FNorvoVirtualProductionServer::SetListener(UObject* InListener)
{
	Listener = InListener;
}

void FNorvoVirtualProductionServer::ClearListener()
{
	Listener.Reset();
}

void FNorvoVirtualProductionServer::StopServer()
{
	norvo::NorvoVirtualProductionServer::instance()->stop();
}

bool FNorvoVirtualProductionServer::BroadcastPlay()
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastPlay();
}

bool FNorvoVirtualProductionServer::BroadcastStop()
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastStop();
}

bool FNorvoVirtualProductionServer::BroadcastStartRecord()
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastStartRecord();
}

bool FNorvoVirtualProductionServer::BroadcastStopRecord()
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastStopRecord();
}

bool FNorvoVirtualProductionServer::BroadcastSelectCamera(int32 Index)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastSelectCamera(Index);
}

bool FNorvoVirtualProductionServer::BroadcastSelectLevel(int32 Index)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastSelectLevel(Index);
}

bool FNorvoVirtualProductionServer::BroadcastTriggerAnimation(char Key)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastTriggerAnimation(Key);
}

bool FNorvoVirtualProductionServer::BroadcastTriggerCustom(uint8 Value)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastTriggerCustom(Value);
}

bool FNorvoVirtualProductionServer::BroadcastTriggerCustomEight(uint64 Value)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastTriggerCustomEight(Value);
}

bool FNorvoVirtualProductionServer::BroadcastTriggerCustomInt(int32 Value)
{
	Get();
	return norvo::NorvoVirtualProductionServer::instance()->broadcastTriggerCustomInt(Value);
}

void FNorvoVirtualProductionServer::QueuePlayInEditorCommand(bool bPlay)
{
#if WITH_EDITOR
	FPendingPlayInEditor& Pending = PendingPlayInEditor();
	uint32 Sequence = 0;
	{
		FScopeLock Lock(&Pending.Lock);
		// The same command already waiting will do all this one would: a flood of commands queues one task.
		if (Pending.bPending && Pending.bPlay == bPlay)
		{
			return;
		}
		Pending.bPending = true;
		Pending.bPlay = bPlay;
		Sequence = ++Pending.Sequence;
	}
	AsyncTask(ENamedThreads::GameThread, [bPlay, Sequence]()
	{
		{
			FPendingPlayInEditor& Pending = PendingPlayInEditor();
			FScopeLock Lock(&Pending.Lock);
			if (Pending.Sequence == Sequence)
			{
				Pending.bPending = false;
			}
		}
		INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
		if (!Editor)
		{
			return;
		}
		// A command the session already obeys only warns; the warning is another engine's doing, so it is held to one
		// line in a while.
		if (Editor->IsPlayInEditor() == bPlay)
		{
			LogPeerLine(bPlay ? TEXT("play") : TEXT("stop"), ELogVerbosity::Warning,
				bPlay ? TEXT("A PIE session already running") : TEXT("There is no PIE session to stop"));
			return;
		}
		if (bPlay)
		{
			Editor->PlayInEditor();
		}
		else
		{
			Editor->StopPlayInEditor();
		}
	});
#endif
}

// Incoming commands arrive on the server's thread; the engine work behind them runs on the game thread.
void FNorvoVirtualProductionServer::play()
{
	// A game has no editor to play in.
#if WITH_EDITOR
	if (!IsRunningGame())
	{
		QueuePlayInEditorCommand(true);
	}
#endif
}

void FNorvoVirtualProductionServer::stop()
{
#if WITH_EDITOR
	if (!IsRunningGame())
	{
		QueuePlayInEditorCommand(false);
	}
#endif
}

void FNorvoVirtualProductionServer::startRecord()
{
	AsyncTask(ENamedThreads::GameThread, []() { FNorvoMultiEngineCommands::StartRecord(); });
}

void FNorvoVirtualProductionServer::stopRecord()
{
	AsyncTask(ENamedThreads::GameThread, []() { FNorvoMultiEngineCommands::StopRecord(); });
}

void FNorvoVirtualProductionServer::selectCamera(int CameraIndex)
{
	// Only the studio modes cut between cameras.
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || (Settings->Mode != ENorvoVirtualProductionMode::ZVP_StudioPreview && Settings->Mode != ENorvoVirtualProductionMode::ZVP_StudioProgram))
	{
		return;
	}
	AsyncTask(ENamedThreads::GameThread, [CameraIndex]() { FNorvoMultiEngineCommands::SelectCamera(CameraIndex); });
}

void FNorvoVirtualProductionServer::selectLevel(int LevelIndex)
{
	AsyncTask(ENamedThreads::GameThread, [LevelIndex]() { FNorvoMultiEngineCommands::SelectLevel(LevelIndex); });
}

void FNorvoVirtualProductionServer::triggerAnimation(char Key)
{
	const FString KeyText = FNorvoAnimationKeyCharacter::ToKey(Key);
	AsyncTask(ENamedThreads::GameThread, [KeyText]() { FNorvoMultiEngineCommands::TriggerAnimation(KeyText); });
}

void FNorvoVirtualProductionServer::triggerCustom(uint8_t Value)
{
	AsyncTask(ENamedThreads::GameThread, [this, Value]() { FNorvoMultiEngineCommands::NotifyCustom(Listener.Get(), Value); });
}

void FNorvoVirtualProductionServer::triggerCustomEight(uint64_t Value)
{
	AsyncTask(ENamedThreads::GameThread, [this, Value]() { FNorvoMultiEngineCommands::NotifyCustomEight(Listener.Get(), FEightBytes::FromValue(Value)); });
}

void FNorvoVirtualProductionServer::triggerCustomInt(int Value)
{
	AsyncTask(ENamedThreads::GameThread, [this, Value]() { FNorvoMultiEngineCommands::NotifyCustomInt(Listener.Get(), Value); });
}

void FNorvoVirtualProductionServer::UpdateTimecode()
{
	check(IsInGameThread());
	FTimecode Timecode = FApp::GetTimecode();
	FFrameRate FrameRate = FApp::GetTimecodeFrameRate();
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && Settings->IoStandard == EMediaIOStandardType::Interlaced)
	{
		// Interlaced video carries two fields per frame: the other engines count frames.
		FrameRate.Numerator /= 2;
		Timecode.Frames /= 2;
	}

	FScopeLock Lock(&TimecodeLock);
	LastTimecode = Timecode;
	LastTimecodeFrameRate = FrameRate;
}

norvo::Timecode FNorvoVirtualProductionServer::getTimecode()
{
	// The engine's timecode is game-thread data: answer with the copy the last frame made.
	FTimecode Timecode;
	FFrameRate FrameRate;
	{
		FScopeLock Lock(&TimecodeLock);
		Timecode = LastTimecode;
		FrameRate = LastTimecodeFrameRate;
	}

	const bool bNegative = Timecode.Hours < 0 || Timecode.Minutes < 0 || Timecode.Seconds < 0 || Timecode.Frames < 0;
	const FString TimecodeText = FString::Printf(Timecode.bDropFrameFormat ? TEXT("%s%02d:%02d:%02d;%02d") : TEXT("%s%02d:%02d:%02d:%02d"),
		bNegative ? TEXT("- ") : TEXT(""), FMath::Abs(Timecode.Hours), FMath::Abs(Timecode.Minutes), FMath::Abs(Timecode.Seconds), FMath::Abs(Timecode.Frames));
	LogPeerLine(TEXT("timecode"), ELogVerbosity::Log,
		FString::Printf(TEXT("Sending timecode %s @ %s to Norvo Virtual Production Server"), *TimecodeText, *FrameRate.ToPrettyText().ToString()));

	return norvo::Timecode(Timecode.Hours, Timecode.Minutes, Timecode.Seconds, Timecode.Frames, norvo::FrameRate((float)FrameRate.Numerator / (float)FrameRate.Denominator));
}

bool FNorvoVirtualProductionServer::getIpAddresses(norvo::NorvoString& IpAddresses)
{
	TArray<FIPv4Address> Ips = GetIps();
	// One address list may serve a whole stage; this engine never sends to, nor takes commands from, itself.
	FIPv4Address OwnAddress;
	if (UNorvoFunctionLibrary::Parse(GetOwnAddress(), OwnAddress))
	{
		Ips.Remove(OwnAddress);
	}
	if (Ips.Num() == 0)
	{
		return false;
	}
	FString Text;
	for (const FIPv4Address& Ip : Ips)
	{
		Text += Ip.ToString() + TEXT(",");
	}
	Text.LeftChopInline(1);
	IpAddresses = TCHAR_TO_ANSI(*Text);
	return true;
}
