/*
 * Drives a take's recording across the Take Recorder, the disk recorders and other engines, with
 * IsRecording as the state every entry point checks. StartStopRecordActors toggles between
 * StartRecording and StopRecording, and before a start it scans saved takes and predicts the name.
 * StartRecording needs the editor module and a ready remote render, and then StartRecord starts
 * the Take Recorder and follows the take it made. SetTakeTimecode later starts the disk recorders
 * under a clip name. StopRecording stops everything, saves the take and hands it to the remote
 * render, while EndCancelledTake stops everything without saving, and engine exit stops and saves
 * first.
 */
#include "NorvoRecorder.h"

#include "Engine/Engine.h"
#include "Framework/Notifications/NotificationManager.h"
#include "INorvoVirtualProduction.h"
#include "LevelSequence.h"
#include "Misc/CoreDelegates.h"
#include "Misc/DateTime.h"
#include "NorvoModuleSingleton.h"
#include "NorvoRecorderConnection.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"
#include "Widgets/Notifications/SNotificationList.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

#include "NorvoVirtualProductionAPI/RecorderManager.h"

namespace
{
	TNorvoModuleSingleton<UNorvoRecorder> GNorvoRecorder;

	bool IsNtscDropRate(const FFrameRate& InRate)
	{
		const double Rate = InRate.AsDecimal();
		// Only the 29.97 and 59.94 rates match, and the tolerance absorbs floating-point error in
		// AsDecimal, so 30 or 60 fps never count.
		return FMath::Abs(Rate - 30000.0 / 1001.0) < 1e-8 || FMath::Abs(Rate - 60000.0 / 1001.0) < 1e-8;
	}

	/** What the operator must see: the log, and an editor notification for that long. */
	void ReportBlocked(const FString& LogText, const FString& NotificationText, float ExpireSeconds)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("%s"), *LogText);
		FNotificationInfo Info(FText::FromString(NotificationText));
		Info.ExpireDuration = ExpireSeconds;
		FSlateNotificationManager::Get().AddNotification(Info);
	}

	bool ShouldBroadcastRecord(const UNorvoVirtualProductionSettings* Settings)
	{
		// A null settings object means no broadcast, as does an engine that is not the
		// multi-engine master.
		return Settings && Settings->bMultiEngineMaster && Settings->bShouldBroadcastRecord;
	}
}

UNorvoRecorder::UNorvoRecorder()
{
	// Even the class default object gets a dated takes directory, but only live instances hook
	// engine exit and connect recorders.
	SetTakesDirectory();
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	// Removed in BeginDestroy, so the delegate never calls into a destroyed recorder.
	FCoreDelegates::OnEnginePreExit.AddUObject(this, &UNorvoRecorder::OnEnginePreExit);
	ConnectRecordersFromSettings();
}

void UNorvoRecorder::BeginDestroy()
{
	FCoreDelegates::OnEnginePreExit.RemoveAll(this);
	Super::BeginDestroy();
}

void UNorvoRecorder::OnEnginePreExit()
{
	if (IsRecording)
	{
		// Before the Take Recorder goes with its module, which would throw the take away.
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("The engine is exiting while the take %s is being recorded: the take is stopped and saved first"), *NextFilename);
		StopRecording(false);
	}
	// Runs whether or not a take was recording, so takes whose files failed to write earlier get
	// another try.
	SaveUnsavedTakes();
}

UNorvoRecorder* UNorvoRecorder::Get()
{
	return GNorvoRecorder.Get();
}

bool UNorvoRecorder::StartStopRecordActors(const FTimecode& Timecode, bool bFailRemoteRender)
{
	// Without the API connection neither a start nor a stop happens, and a running take keeps
	// running.
	if (!INorvoVirtualProduction::Get().IsApiConnected())
	{
		return false;
	}
	if (IsRecording)
	{
		return StopRecording(bFailRemoteRender);
	}
	// Other engines' new saves are scanned in, the name is predicted from the slate, and the
	// directory is dated today.
	ScanSavedTakes();
	FindNextFilename();
	SetTakesDirectory();
	return StartRecording(Timecode);
}

bool UNorvoRecorder::StartRecordActor(const FTimecode& Timecode, bool bFailRemoteRender)
{
	if (IsRecording)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("A take is being recorded already: stop it before starting another"));
		return false;
	}
	return StartStopRecordActors(Timecode, bFailRemoteRender);
}

bool UNorvoRecorder::StopRecordActor(bool bFailRemoteRender)
{
	if (!IsRecording)
	{
		// EndCancelledTake leaves the take's name here until the next start clears it, so a later
		// stop is explained rather than warned about.
		if (!CancelledTakeName.IsEmpty())
		{
			UE_LOG(LogNorvoVirtualProduction, Display, TEXT("The take %s was cancelled in the Take Recorder: there is nothing to stop"), *CancelledTakeName);
			return false;
		}
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("No take is being recorded: there is nothing to stop"));
		return false;
	}
	return StartStopRecordActors(FTimecode(), bFailRemoteRender);
}

bool UNorvoRecorder::StartRecording(const FTimecode& Timecode)
{
	LastTimecode = Timecode.ToString();
	const FString CannotRecord = TEXT("Failed: Take recorder is in Edit/Review mode or there are no sources to record from");
#if WITH_EDITOR
	// A game has no Take Recorder: without the editor module there is nothing to record a take with.
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	// The remote-render check runs first so that a pending submission gets its own message, and a
	// missing editor module falls to the next check.
	if (Editor && !Editor->IsRemoteRenderReady())
	{
		ReportBlocked(TEXT("Still submitting assets for previous take. Try again in a few seconds"), TEXT("Failed to start new take as still submitting assets for previous take. Try again in a few seconds"), 5.0f);
		return false;
	}
	if (!Editor || !Editor->CanTakeRecorderRecord())
	{
		ReportBlocked(CannotRecord, CannotRecord, 4.0f);
		return false;
	}

	if (!StartRecord())
	{
		const FString NotStarted = TEXT("Failed: the Take Recorder did not start the take (its reason is in the log)");
		ReportBlocked(NotStarted, NotStarted, 4.0f);
		return false;
	}
	// Per-take state is reset only once the Take Recorder has a take, so a refused start leaves
	// the previous take's metadata and names as they were.
	ExtraTakeMetaData.Empty();
	CancelledTakeName.Reset();
	// The clip name belongs to this take alone: until the disk recorders accept one, the take has none.
	LastFilename.Reset();
	IsRecording = true;
	++TakeSerial;

	const FString Message = TEXT("Initiated record at ") + LastTimecode;
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("%s"), *Message);
	if (GEngine)
	{
		GEngine->AddOnScreenDebugMessage(0, 3.0f, FColor::Yellow, Message);
	}

	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && Settings->bUseRemoteRenderer)
	{
		// Editor is non-null here, because the check above returned when the module was missing.
		Editor->RemoteRenderStartRecord();
	}
	// A render manager that cannot open the take's recording stops the take at once.
	return IsRecording;
#else
	ReportBlocked(CannotRecord, CannotRecord, 4.0f);
	return false;
#endif
}

bool UNorvoRecorder::StartRecord()
{
#if WITH_EDITOR
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	if (Editor)
	{
		// The take is read right after the start call, and no take means the Take Recorder did not
		// start.
		Editor->TakeRecorderStartRecording();
	}
	const UObject* Take = Editor ? Editor->GetTakeRecorderTake() : nullptr;
	if (!Take)
	{
		return false;
	}
	// Replaces the predicted NextFilename and TakesDirectory with the take's real name and folder,
	// which the save looks up at stop.
	FollowRecordedTake(*Take);
	if (ShouldBroadcastRecord(GetDefault<UNorvoVirtualProductionSettings>()))
	{
		FNorvoVirtualProductionServer::BroadcastStartRecord();
	}
	return true;
#else
	return false;
#endif
}

bool UNorvoRecorder::StopRecording(bool bFailRemoteRender)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
#if WITH_EDITOR
	// Remote rendering is the editor module's: a game records and saves the take alone.
	const bool bRemote = Settings && Settings->bUseRemoteRenderer;
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	if (Editor)
	{
		Editor->TakeRecorderStopRecording();
	}
#endif
	// Disk recorders and other engines are stopped before IsRecording clears and before the save,
	// which runs even if stopping them failed.
	StopDiskRecordersAndOtherEngines(Settings);
	IsRecording = false;

	// The take is saved whatever becomes of its remote render: a failed or abandoned render never costs the take.
	ULevelSequence* Saved = SaveTake();
	// The day's folder as the next take will find it, this one's save and those of other engines since included.
	ListSavedTakes();
#if WITH_EDITOR
	if (bRemote && Editor)
	{
		// A requested failure or a failed save ends the remote render as failed, and that call's
		// result replaces whether the take was saved.
		if (bFailRemoteRender || !Saved)
		{
			return Editor->FailRemoteRender(Saved ? TEXT("Failing remote render job") : TEXT("Could not save the level sequence assets"));
		}
		// A render that cannot start is only logged: the take was saved, so the stop still reports
		// success.
		if (!Editor->TriggerRemoteRender(Saved))
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("The take %s was saved but its remote render could not be started"), *Saved->GetName());
		}
	}
#endif
	return Saved != nullptr;
}

void UNorvoRecorder::StopDiskRecordersAndOtherEngines(const UNorvoVirtualProductionSettings* Settings)
{
	if (!Settings)
	{
		return;
	}
	if (Settings->bHasRecorder)
	{
		norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager;
		// The result only says whether stopAll accepted the request; its outcome reaches
		// RecordAllCallback.
		const bool bStopped = RecorderManager && RecorderManager->stopAll([this](bool bSuccess, const char* Message) { RecordAllCallback(bSuccess, Message); });
		if (!bStopped)
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to stop recording %s"), *LastTimecode);
		}
	}
	if (ShouldBroadcastRecord(Settings))
	{
		FNorvoVirtualProductionServer::BroadcastStopRecord();
	}
}

void UNorvoRecorder::EndCancelledTake()
{
	// Does nothing outside a take, so a cancel after a stop keeps CancelledTakeName as it was.
	if (!IsRecording)
	{
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// The clips the disk recorders took and the other engines' takes end with this one: nothing would stop them else.
	StopDiskRecordersAndOtherEngines(Settings);
	IsRecording = false;
	// NextFilename holds the take's real name here, as FollowRecordedTake set it at the start.
	CancelledTakeName = NextFilename;
	const FString Message = FString::Printf(TEXT("The take %s was cancelled in the Take Recorder: nothing of it is saved"), *CancelledTakeName);
	UE_LOG(LogNorvoVirtualProduction, Display, TEXT("%s"), *Message);
	if (GEngine)
	{
		GEngine->AddOnScreenDebugMessage(0, 5.0f, FColor::Yellow, Message);
	}
#if WITH_EDITOR
	// A recording opened on the render manager for this take ends as failed: it will never have a take to render.
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	if (Editor && Settings && Settings->bUseRemoteRenderer)
	{
		Editor->FailRemoteRender(TEXT("The take was cancelled in the Take Recorder"));
	}
#endif
}

void UNorvoRecorder::ConnectRecordersFromSettings()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// Connecting needs bHasRecorder and at least one address, and an empty list only warns.
	if (!Settings || !Settings->bHasRecorder)
	{
		return;
	}
	if (Settings->RecorderIps.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Please add recorder(s) IP addresse(s) in NorvoVirtualProductionSettings the click on Connect Recorders"));
		return;
	}
	if (norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager)
	{
		// The library may answer on a thread of its own: the callback only writes to the log.
		NorvoRecorderConnection::ConnectAll(*RecorderManager, Settings->RecorderIps, [this](bool bSuccess, const char* Message) { RecorderConnectCallback(bSuccess, Message); });
	}
}

void UNorvoRecorder::RecorderConnectCallback(bool bSuccess, const char* Message)
{
	// A null message is logged as empty text.
	const FString Text = UTF8_TO_TCHAR(Message ? Message : "");
	if (bSuccess)
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Recorder connected (%s)"), *Text);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to connect to recorder: %s"), *Text);
	}
}

void UNorvoRecorder::RecordAllCallback(bool bSuccess, const char* Message)
{
	// Success is silent: only failed record or stop requests reach the log.
	if (!bSuccess)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to record all : %s"), UTF8_TO_TCHAR(Message ? Message : ""));
	}
}

void UNorvoRecorder::SetTakeTimecode(FTimecode TakeTimecode)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// The timecode is stored only while recording and when settings exist.
	if (!IsRecording || !Settings)
	{
		return;
	}

	const FFrameRate Rate = Settings->FrameRate;
	const int32 Offset = Settings->TakeTimecodeOffset;
	// At 24 fps with an offset of -2, 01:00:00:10 is frame 86410, minus 2 gives 86408, and that
	// converts back to 01:00:00:08.
	const FFrameNumber Frame = TakeTimecode.ToFrameNumber(Rate) + Offset;
	// Drop-frame formatting is used only at 29.97 or 59.94, and only where the engine's default
	// prefers it.
	const bool bDropFrame = IsNtscDropRate(Rate) && FTimecode::UseDropFormatTimecodeByDefaultWhenSupported();
	LastTimecode = FTimecode::FromFrameNumber(Frame, Rate, bDropFrame).ToString();

	if (Offset < 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Stored start timecode with offset %s - %d = %s)"), *TakeTimecode.ToString(), FMath::Abs(Offset), *LastTimecode);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Stored start timecode with offset %s + %d = %s)"), *TakeTimecode.ToString(), Offset, *LastTimecode);
	}

	if (!Settings->bHasRecorder)
	{
		return;
	}
	// For example, take Slate_01 at 01:00:00:08 gives the clip name Slate_01_01-00-00-08.
	const FString ClipName = NextFilename + TEXT("_") + SafeTimecodeString(LastTimecode);
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Start recording %s"), *ClipName);

	norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager;
	const bool bAccepted = RecorderManager && RecorderManager->recordAll(TCHAR_TO_ANSI(*ClipName), [this](bool bSuccess, const char* Message) { RecordAllCallback(bSuccess, Message); });
	// Only an accepted request sets the clip name; StartRecording cleared it, so a refused request
	// leaves the take without one.
	if (bAccepted)
	{
		LastFilename = ClipName;
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to start recording %s"), *LastTimecode);
	}
}

void UNorvoRecorder::AddTakeMetaData(const FString& CameraName, const FString& Data)
{
	if (!IsRecording)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Not recording so can't add %s to the take metadata for %s"), *NorvoRemoteInput::ForLog(Data), *NorvoRemoteInput::ForLog(CameraName));
		return;
	}
	// The lines go into the take's tags and its metadata file: each, and how many, within bounds.
	if (CameraName.Len() > NorvoRemoteInput::MaxNameLength || Data.Len() > NorvoRemoteInput::MaxTextLength || ExtraTakeMetaData.Num() >= NorvoRemoteInput::MaxListEntries)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Take metadata for %s is not added: a take holds at most %d lines of at most %d characters, for camera names of at most %d."),
			*NorvoRemoteInput::ForLog(CameraName), NorvoRemoteInput::MaxListEntries, NorvoRemoteInput::MaxTextLength, NorvoRemoteInput::MaxNameLength);
		return;
	}
	// Stored as camera|data; the list is emptied at each start and saved with the take.
	ExtraTakeMetaData.Add(CameraName + TEXT("|") + Data);
}
