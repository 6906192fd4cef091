/*
 * Static entry points for Blueprints and remote calls. Each looks up the subsystem it needs
 * (communication, levels, recorder or manager) and gives a neutral answer (false, empty or a
 * default struct) when that subsystem is absent. Functions bound to the editor go through the
 * editor module's interface, which exists only in editor builds and outside a running game;
 * elsewhere they return their game answer.
 */
#include "NorvoHeadlessFunctionLibrary.h"

#include "HAL/FileManager.h"
#include "INorvoVirtualProduction.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "IPAddress.h"
#include "Misc/App.h"
#include "Misc/OutputDevice.h"
#include "Misc/Paths.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoHeadlessModule.h"
#include "NorvoManager.h"
#include "NorvoRecorder.h"
#include "SocketSubsystem.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

#if WITH_EDITOR
namespace
{
	/** The editor module's interface; null in a game, where the editor-bound functions give their game answer. */
	INorvoVirtualProductionEditor* FindEditor()
	{
		// A game started from an editor build still gets null here, so it takes the same answers
		// as a packaged game.
		return IsRunningGame() ? nullptr : INorvoVirtualProductionEditor::GetIfLoaded();
	}
}
#endif

bool UNorvoHeadlessFunctionLibrary::ConfigureSocket(const FString& Address, int32 Port)
{
	UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get();
	// Without an engine subsystem the socket is left as it was and the answer is false.
	return Subsystem && Subsystem->ConfigureSocket(Address, Port);
}

FEngineStatus UNorvoHeadlessFunctionLibrary::GetEngineStatus()
{
	FEngineStatus Status;
	Status.Ip = GetLocalIpAddress();
	// Without a manager, the status carries only the address and an empty Statuses map. With one,
	// "engine" is 1 because this engine is answering.
	if (UNorvoManager* Manager = UNorvoManager::Get())
	{
		Status.Statuses.Add(TEXT("engine"), 1);
		Status.Statuses.Add(TEXT("tracking"), GetStatusValue(Manager->TrackingStatus));
		Status.Statuses.Add(TEXT("lens"), GetStatusValue(Manager->LensStatus));
		Status.Statuses.Add(TEXT("video"), GetStatusValue(Manager->VideoStatus));
		Status.Statuses.Add(TEXT("sync"), GetStatusValue(Manager->SyncStatus));
	}
	return Status;
}

FLevels UNorvoHeadlessFunctionLibrary::GetLevels()
{
	UNorvoLevelSubsystem* Levels = UNorvoLevelSubsystem::Get();
	return Levels ? Levels->GetLevels() : FLevels();
}

FString UNorvoHeadlessFunctionLibrary::GetLocalIpAddress()
{
	ISocketSubsystem* SocketSubsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	if (SocketSubsystem == nullptr)
	{
		return FString();
	}
	TArray<TSharedPtr<FInternetAddr>> Adapters;
	// With no local adapter, the host address is not asked for and the result is empty.
	if (!SocketSubsystem->GetLocalAdapterAddresses(Adapters) || Adapters.Num() == 0)
	{
		return FString();
	}
	bool bCanBindAll = false;
	// Errors of the lookup go to the global log; bCanBindAll is required by the call but not used.
	TSharedRef<FInternetAddr> HostAddress = SocketSubsystem->GetLocalHostAddr(*GLog, bCanBindAll);
	// ToString(false) leaves out the port, so the result is the bare address.
	return HostAddress->IsValid() ? HostAddress->ToString(false) : FString();
}

TArray<FString> UNorvoHeadlessFunctionLibrary::GetPersistentLevelsNames()
{
	UNorvoLevelSubsystem* Levels = UNorvoLevelSubsystem::Get();
	return Levels ? Levels->GetPersistentLevelsNames() : TArray<FString>();
}

FString UNorvoHeadlessFunctionLibrary::GetPluginVersion()
{
	// Both an unavailable module and an empty version give "Not Found".
	const FString Version = INorvoVirtualProduction::IsAvailable() ? UNorvoFunctionLibrary::GetNorvoTessalyVersion() : FString();
	return Version.IsEmpty() ? FString(TEXT("Not Found")) : Version;
}

TArray<FString> UNorvoHeadlessFunctionLibrary::GetScreenShots()
{
	TArray<FString> ScreenShots;
	const FString Folder = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("StarterContent/ScreenShots"));
	if (!IFileManager::Get().DirectoryExists(*Folder))
	{
		return ScreenShots;
	}
	// FindFiles returns bare file names (files only, no folders), so each one is joined with the
	// folder below.
	IFileManager::Get().FindFiles(ScreenShots, *FPaths::Combine(Folder, TEXT("*")), true, false);
	for (FString& ScreenShot : ScreenShots)
	{
		ScreenShot = FPaths::Combine(Folder, ScreenShot);
	}
	return ScreenShots;
}

FStatuses UNorvoHeadlessFunctionLibrary::GetStatuses()
{
	FStatuses Statuses;
	Statuses.Master = GetEngineStatus();
	if (UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get())
	{
		// Only the values of a copy taken under the subsystem's lock are kept. Each follower's own
		// reported Ip stays inside its status.
		Subsystem->GetFollowersStatusesMap().GenerateValueArray(Statuses.Followers);
	}
	return Statuses;
}

int32 UNorvoHeadlessFunctionLibrary::GetStatusValue(FNorvoStatus Status)
{
	// The colours are compared exactly. Green gives 1 and yellow gives 0; any other colour, even
	// one close to green, gives -1.
	if (Status.IndicatorColour == FLinearColor::Green)
	{
		return 1;
	}
	if (Status.IndicatorColour == FLinearColor::Yellow)
	{
		return 0;
	}
	return -1;
}

FTimecode UNorvoHeadlessFunctionLibrary::GetTimeCode()
{
	return FApp::GetTimecode();
}

bool UNorvoHeadlessFunctionLibrary::IsInPlayInEditor()
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		// Outside an editor this is always false.
		return Editor->IsPlayInEditor();
	}
#endif
	return false;
}

bool UNorvoHeadlessFunctionLibrary::IsRecording()
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	return Recorder && Recorder->IsTakeRecording();
}

bool UNorvoHeadlessFunctionLibrary::OpenTakeRecorder()
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		Editor->OpenTakeRecorder();
		// True means only that the editor was asked, not that the recorder opened.
		return true;
	}
#endif
	return false;
}

bool UNorvoHeadlessFunctionLibrary::PrintToLog(const FString& Message)
{
	// Always true, so a remote caller can tell the call was made.
	UE_LOG(LogNorvoHeadless, Log, TEXT("%s"), *Message);
	return true;
}

bool UNorvoHeadlessFunctionLibrary::ResetTakeRecorder()
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		Editor->ResetTakeRecorder();
		return true;
	}
#endif
	return false;
}

bool UNorvoHeadlessFunctionLibrary::SendSocketEvent(const FString& Event, const FString& Data)
{
	UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get();
	return Subsystem && Subsystem->SendSocketEvent(Event, Data);
}

bool UNorvoHeadlessFunctionLibrary::SetPersistentLevel(const FString& Map)
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		// The editor's own answer about whether the map was loaded.
		return Editor->LoadLevel(Map);
	}
#endif
	// A game plays the map it was started with.
	return true;
}

bool UNorvoHeadlessFunctionLibrary::SetPlay(bool Play)
{
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		// The editor starts a session with its next frame; the answer is whether this call asked for a change it
		// can make (the editor logs why it cannot).
		const bool bWasPlaying = Editor->IsPlayInEditor();
		if (Play)
		{
			Editor->PlayInEditor();
			// Example: Play true while a session already runs still calls PlayInEditor but returns
			// false; stopping when nothing plays returns false the same way.
			return !bWasPlaying;
		}
		Editor->StopPlayInEditor();
		return bWasPlaying;
	}
#endif
	return false;
}

bool UNorvoHeadlessFunctionLibrary::SetRecord(bool Record)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	if (Recorder == nullptr)
	{
		return false;
	}
	// Starting records from the application's current timecode. Both calls pass false and return
	// the recorder's own answer.
	return Record ? Recorder->StartRecordActor(FApp::GetTimecode(), false) : Recorder->StopRecordActor(false);
}

bool UNorvoHeadlessFunctionLibrary::SetStreamLevel(FString Level)
{
	UNorvoLevelSubsystem* Levels = UNorvoLevelSubsystem::Get();
	// False both without a level subsystem and when that subsystem refuses the level.
	return Levels && Levels->SetStreamLevel(Level);
}

void UNorvoHeadlessFunctionLibrary::SubscribeHeadlessBluePrint(UObject* InDelegate)
{
	if (UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get())
	{
		// Without a subsystem the receiver is silently not kept.
		Subsystem->SetHeadlessDelegate(InDelegate);
	}
}

bool UNorvoHeadlessFunctionLibrary::TriggerBluePrint(int32 Value, bool bFromOtherEngine)
{
	UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get();
	// bFromOtherEngine is passed through so that a trigger forwarded by the master is not
	// forwarded again.
	return Subsystem && Subsystem->ExecuteHeadlessBluePrint(Value, bFromOtherEngine);
}

void UNorvoHeadlessFunctionLibrary::UnSubscribeHeadlessBluePrint()
{
	if (UNorvoHeadlessCommunicationSubsystem* Subsystem = UNorvoHeadlessCommunicationSubsystem::Get())
	{
		// Clears whatever receiver is set, whoever set it.
		Subsystem->UnSetHeadlessDelegate();
	}
}
