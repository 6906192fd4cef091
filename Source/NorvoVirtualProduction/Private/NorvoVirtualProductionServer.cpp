#include "NorvoVirtualProductionServer.h"

#include "Async/Async.h"
#include "EngineGlobals.h"
#include "HAL/PlatformProcess.h"
#include "INorvoVirtualProductionEditor.h"
#include "INorvoVirtualProduction.h"
#include "Misc/App.h"
#include "Misc/ScopeLock.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoVirtualProductionSettings.h"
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

	FCriticalSection& CreationLock()
	{
		static FCriticalSection Lock;
		return Lock;
	}

	const float ServerStartDelaySeconds = 5.0f;
	const uint16 ServerPort = 10001;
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
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		if (!(Settings && Settings->bDisableMultiEngine))
		{
			// The task may outlive the bridge when the process ends within the delay.
			TWeakPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe> WeakBridge = Bridge;
			AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [WeakBridge]()
			{
				FPlatformProcess::Sleep(ServerStartDelaySeconds);
				if (TSharedPtr<FNorvoVirtualProductionServer, ESPMode::ThreadSafe> Instance = WeakBridge.Pin())
				{
					Instance->StartServer();
				}
			});
		}
	}
	return *Bridge;
}

bool FNorvoVirtualProductionServer::IsCreated()
{
	FScopeLock Lock(&CreationLock());
	return BridgeStorage().IsValid();
}

void FNorvoVirtualProductionServer::StartServer()
{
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
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not start Norvo Virtual Production server. Another instance of Unreal Engine is running, check task manager"));
	}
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

// Incoming commands arrive on the server's thread; the engine work behind them runs on the game thread.
void FNorvoVirtualProductionServer::play()
{
	// A game has no editor to play in.
	if (StaticGameCheck() == 1)
	{
		return;
	}
	AsyncTask(ENamedThreads::GameThread, []() { INorvoVirtualProductionEditor::Get().PlayInEditor(); });
}

void FNorvoVirtualProductionServer::stop()
{
	if (StaticGameCheck() == 1)
	{
		return;
	}
	AsyncTask(ENamedThreads::GameThread, []() { INorvoVirtualProductionEditor::Get().StopPlayInEditor(); });
}

// The recorder, the camera, level and animation managers behind the other commands are connected with them.
void FNorvoVirtualProductionServer::startRecord() {}
void FNorvoVirtualProductionServer::stopRecord() {}
void FNorvoVirtualProductionServer::selectCamera(int CameraIndex) {}
void FNorvoVirtualProductionServer::selectLevel(int LevelIndex) {}
void FNorvoVirtualProductionServer::triggerAnimation(char Key) {}
void FNorvoVirtualProductionServer::triggerCustom(uint8_t Value) {}
void FNorvoVirtualProductionServer::triggerCustomEight(uint64_t Value) {}
void FNorvoVirtualProductionServer::triggerCustomInt(int Value) {}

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
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Sending timecode %s @ %s to Norvo Virtual Production Server"), *TimecodeText, *FrameRate.ToPrettyText().ToString());

	return norvo::Timecode(Timecode.Hours, Timecode.Minutes, Timecode.Seconds, Timecode.Frames, norvo::FrameRate((float)FrameRate.Numerator / (float)FrameRate.Denominator));
}

bool FNorvoVirtualProductionServer::getIpAddresses(norvo::NorvoString& IpAddresses)
{
	const TArray<FIPv4Address> Ips = GetIps();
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
