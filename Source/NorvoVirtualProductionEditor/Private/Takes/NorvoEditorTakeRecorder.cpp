#include "NorvoVirtualProductionEditorModule.h"

#include "Editor.h"
#include "Framework/Docking/TabManager.h"
#include "GameFramework/Actor.h"
#include "ITakeRecorderModule.h"
#include "LevelSequence.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoRemoteInput.h"
#include "RenderManager/NorvoRenderManager.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Recorder/TakeRecorderPanel.h"
#include "TakeMetaData.h"
#include "TakeRecorderActorSource.h"
#include "TakeRecorderSources.h"

// The Take Recorder panel as the recorder drives it. The panel is fetched at every call: the operator may close its
// tab at any time, and a closed panel records nothing.

namespace
{
	/** The actor the pre-keyer key camera carries: its image is the fill camera's, recorded once. */
	const FName DontRecordTag(TEXT("DontRecord"));

	/**
	 * The level's actor behind an actor of a play session. A source records the level's actor, and its play-session
	 * copy while play lasts; a source of the copy itself would record nothing once play ends. An actor that exists
	 * in the play session alone is kept as it is, for this session's takes.
	 */
	AActor* GetLevelActor(AActor* Actor)
	{
		AActor* LevelActor = EditorUtilities::GetEditorWorldCounterpartActor(Actor);
		return LevelActor ? LevelActor : Actor;
	}

	/** Sets a take's slate and keeps its take number: the engine's SetSlate starts the slate again at take 1. */
	void SetSlateKeepingTakeNumber(UTakeMetaData& MetaData, const FString& Slate)
	{
		const int32 TakeNumber = MetaData.GetTakeNumber();
		MetaData.SetSlate(Slate, false);
		MetaData.SetTakeNumber(TakeNumber, false);
	}
}

void FNorvoVirtualProductionEditorModule::TakeRecorderStartRecording()
{
	StartedTake.Reset();
	StopWatchingForCancel();
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	if (!Panel)
	{
		return;
	}
	const ETakeRecorderPanelMode Mode = Panel->GetMode();
	Panel->ClearPendingTake();
	if (Mode == ETakeRecorderPanelMode::ReviewingRecording)
	{
		return;
	}
	// The Take Recorder names the take from the slate as it stands, where a "/" makes a folder, a blank refuses the
	// take and a long slate makes file names too long to write: it names it from the slate's name-safe form instead, so
	// the take and its files carry the slate as far as a file name can. The pending take and the recorded one keep the
	// slate as it was typed, and their take number.
	UTakeMetaData* Pending = Panel->GetTakeMetaData();
	const FString Slate = Pending ? Pending->GetSlate() : FString();
	const FString NamingSlate = UNorvoRecorder::SafeSlateString(Slate);
	const bool bNamedBySafeSlate = Pending && !NamingSlate.Equals(Slate, ESearchCase::CaseSensitive);
	if (bNamedBySafeSlate)
	{
		SetSlateKeepingTakeNumber(*Pending, NamingSlate);
	}
	// The take is this call's only when the Take Recorder was idle before: a take it was already recording is another's.
	const UTakeRecorder* Before = UTakeRecorder::GetActiveRecorder();
	Panel->StartRecording();
	if (bNamedBySafeSlate)
	{
		SetSlateKeepingTakeNumber(*Pending, Slate);
	}
	UTakeRecorder* Active = UTakeRecorder::GetActiveRecorder();
	ULevelSequence* Take = Active && Active != Before ? Active->GetSequence() : nullptr;
	StartedTake = Take;
	if (Take)
	{
		WatchForCancel(*Active);
	}
	UTakeMetaData* TakeMetaData = Take && bNamedBySafeSlate ? Take->FindMetaData<UTakeMetaData>() : nullptr;
	if (TakeMetaData && TakeMetaData->GetSlate().Equals(NamingSlate, ESearchCase::CaseSensitive))
	{
		SetSlateKeepingTakeNumber(*TakeMetaData, Slate);
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("The take of slate %s is named %s: a package or file name cannot hold every character of its slate"), *NorvoRemoteInput::ForLog(Slate, 256), *Take->GetName());
	}
}

UObject* FNorvoVirtualProductionEditorModule::GetTakeRecorderTake()
{
	return StartedTake.Get();
}

void FNorvoVirtualProductionEditorModule::WatchForCancel(UTakeRecorder& Recorder)
{
	WatchedTakeRecorder = &Recorder;
	TakeCancelledHandle = Recorder.OnRecordingCancelled().AddRaw(this, &FNorvoVirtualProductionEditorModule::OnStartedTakeCancelled);
}

void FNorvoVirtualProductionEditorModule::StopWatchingForCancel()
{
	if (UTakeRecorder* Recorder = WatchedTakeRecorder.Get())
	{
		Recorder->OnRecordingCancelled().Remove(TakeCancelledHandle);
	}
	WatchedTakeRecorder.Reset();
	TakeCancelledHandle.Reset();
}

void FNorvoVirtualProductionEditorModule::OnStartedTakeCancelled(UTakeRecorder* Recorder)
{
	StopWatchingForCancel();
	StartedTake.Reset();
	if (UNorvoRecorder* NorvoRecorder = UNorvoRecorder::Get())
	{
		NorvoRecorder->EndCancelledTake();
	}
}

void FNorvoVirtualProductionEditorModule::TakeRecorderStopRecording()
{
	// The recorder's own stop: a take stopped before its first frame is cancelled by the Take Recorder, which the
	// recorder's stop reports itself.
	StopWatchingForCancel();
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	if (Panel && Panel->GetMode() != ETakeRecorderPanelMode::ReviewingRecording)
	{
		Panel->StopRecording();
	}
}

bool FNorvoVirtualProductionEditorModule::CanTakeRecorderRecord()
{
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	if (!Panel)
	{
		return false;
	}
	const ETakeRecorderPanelMode Mode = Panel->GetMode();
	if (Mode == ETakeRecorderPanelMode::EditingPreset || Mode == ETakeRecorderPanelMode::ReviewingRecording)
	{
		return false;
	}
	const UTakeRecorderSources* Sources = Panel->GetSources();
	return Sources && Sources->GetSources().Num() > 0;
}

bool FNorvoVirtualProductionEditorModule::IsTakeRecorderRecording()
{
	return UTakeRecorderBlueprintLibrary::IsRecording();
}

FNorvoTakeSlateInfo FNorvoVirtualProductionEditorModule::GetTakeSlateInfo()
{
	FNorvoTakeSlateInfo Info;
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	if (const UTakeMetaData* MetaData = Panel ? Panel->GetTakeMetaData() : nullptr)
	{
		Info.Slate = MetaData->GetSlate();
		Info.TakeNumber = MetaData->GetTakeNumber();
	}
	return Info;
}

void FNorvoVirtualProductionEditorModule::OpenTakeRecorder()
{
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(ITakeRecorderModule::TakeRecorderTabName));
}

void FNorvoVirtualProductionEditorModule::ResetTakeRecorder()
{
	OpenTakeRecorder();
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	if (!Panel)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not open the Take Recorder"));
		return;
	}

	// Takes follow the studio's timecode rate, and record every camera of the stage but the pre-keyer key camera.
	Panel->SetFrameRateFromTimecode(true);
	UTakeRecorderSources* Sources = Panel->GetSources();
	if (!Sources)
	{
		return;
	}
	for (UTakeRecorderSource* Source : Sources->GetSourcesCopy())
	{
		Sources->RemoveSource(Source);
	}
	int32 Added = 0;
	TArray<AActor*> Recorded;
	for (AActor* Camera : UNorvoMultiCameraManager::Get()->GetCameras())
	{
		AActor* LevelCamera = GetLevelActor(Camera);
		if (LevelCamera && !LevelCamera->ActorHasTag(DontRecordTag) && UTakeRecorderActorSource::AddSourceForActor(LevelCamera, Sources))
		{
			++Added;
			Recorded.Add(LevelCamera);
		}
	}
	// The cameras a take records are the ones its remote render makes jobs of.
	UNorvoRenderManager::Get()->SetRecordingActors(Recorded);
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Take Recorder reset with %d camera(s) to record"), Added);
	if (Added == 0)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("The stage has no camera to record: takes cannot start until one is placed and the Take Recorder is reset"));
	}
}
