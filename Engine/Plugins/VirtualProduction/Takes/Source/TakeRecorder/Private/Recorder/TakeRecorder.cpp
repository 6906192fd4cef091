#include "Recorder/TakeRecorder.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "LevelSequence.h"
#include "Misc/App.h"
#include "Misc/PackageName.h"
#include "MovieScene.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "TakeMetaData.h"
#include "TakeRecorderModuleInternal.h"
#include "TakeRecorderSource.h"
#include "TakeRecorderSources.h"
#include "UObject/Package.h"

#define LOCTEXT_NAMESPACE "TakeRecorder"

namespace
{
	TWeakObjectPtr<UTakeRecorder> GActiveRecorder;

	/**
	 * The tick of TickResolution at which a timecode's frame starts, exactly (in 64 bits: the frame numbers of a
	 * sequence are int32, and a late timecode at a fine resolution is past them).
	 */
	int64 TicksOfTimecode(const FTimecode& Timecode, const FFrameRate& TimecodeRate, const FFrameRate& TickResolution)
	{
		const int64 Frame = Timecode.ToFrameNumber(TimecodeRate).Value;
		// Far past any int32 tick (no timecode of a day comes near): said so without overflowing.
		const double Estimate = (double)Frame * TickResolution.Numerator * TimecodeRate.Denominator;
		if (FMath::Abs(Estimate) >= 1.0e18)
		{
			return Estimate > 0.0 ? MAX_int64 : MIN_int64;
		}
		const int64 Numerator = Frame * TickResolution.Numerator * TimecodeRate.Denominator;
		const int64 Denominator = (int64)TickResolution.Denominator * TimecodeRate.Numerator;
		// Rounded to the nearest tick, halves away from zero.
		return Numerator >= 0 ? (Numerator + Denominator / 2) / Denominator : -((-Numerator + Denominator / 2) / Denominator);
	}

	/** The map being edited: the editor's world (its persistent level is the take's level of origin). */
	UWorld* GetEditorWorld()
	{
		return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	}
}

UTakeRecorder* UTakeRecorder::GetActiveRecorder()
{
	return GActiveRecorder.Get();
}

UTakeRecorder::FOnTakeRecordingInitialized& UTakeRecorder::OnRecordingInitialized()
{
	static FOnTakeRecordingInitialized Event;
	return Event;
}

ULevelSequence* UTakeRecorder::CreateDestinationAsset(ULevelSequence* LevelSequenceBase, UTakeMetaData* MetaData, FText& OutError)
{
	if (Parameters.TakeRecorderMode == ETakeRecorderMode::RecordIntoSequence)
	{
		if (!LevelSequenceBase || !LevelSequenceBase->GetMovieScene())
		{
			OutError = LOCTEXT("NoTargetSequence", "There is no sequence to record into.");
			return nullptr;
		}
		return LevelSequenceBase;
	}

	// The slate goes into the path as it is: a "/" in it files the take in a folder, and a character a package name
	// cannot hold refuses the take.
	const FString PackageName = MetaData->GenerateAssetPath(Parameters.Project.GetTakeAssetPath());
	FText Reason;
	FString Filename;
	if (!FPackageName::IsValidLongPackageName(PackageName, false, &Reason) || !FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename))
	{
		OutError = FText::Format(LOCTEXT("InvalidTakePath", "{0} is not a valid take path: {1}"), FText::FromString(PackageName), Reason.IsEmpty() ? LOCTEXT("NotMounted", "it is not under a mounted content root") : Reason);
		return nullptr;
	}
	// A take already there (the same slate and number recorded again) is kept; this one gets the next free name.
	FString UniquePackageName = PackageName;
	FString AssetName = FPackageName::GetShortName(PackageName);
	for (int32 Suffix = 2; FindPackage(nullptr, *UniquePackageName) || FPackageName::DoesPackageExist(UniquePackageName); ++Suffix)
	{
		UniquePackageName = FString::Printf(TEXT("%s_%d"), *PackageName, Suffix);
		AssetName = FPackageName::GetShortName(UniquePackageName);
	}

	UPackage* Package = CreatePackage(*UniquePackageName);
	Package->SetPackageFlags(PKG_NewlyCreated);
	ULevelSequence* Sequence = nullptr;
	if (LevelSequenceBase && LevelSequenceBase->GetMovieScene())
	{
		Sequence = Cast<ULevelSequence>(StaticDuplicateObject(LevelSequenceBase, Package, FName(*AssetName)));
	}
	else
	{
		Sequence = NewObject<ULevelSequence>(Package, FName(*AssetName), RF_Transactional);
		if (Sequence)
		{
			Sequence->Initialize();
		}
	}
	if (!Sequence || !Sequence->GetMovieScene())
	{
		OutError = FText::Format(LOCTEXT("CannotCreateTake", "The take {0} could not be made."), FText::FromString(UniquePackageName));
		return nullptr;
	}
	Sequence->SetFlags((EObjectFlags)(RF_Public | RF_Standalone | RF_Transactional));
	Sequence->ClearFlags(RF_Transient);
	Sequence->MarkPackageDirty();
	return Sequence;
}

bool UTakeRecorder::Initialize(ULevelSequence* LevelSequenceBase, UTakeRecorderSources* Sources, UTakeMetaData* MetaData, const FTakeRecorderParameters& InParameters, FText* OutError)
{
	auto Fail = [OutError](const FText& Error)
	{
		UE_LOG(LogTakeRecorder, Error, TEXT("The take cannot start: %s"), *Error.ToString());
		if (OutError)
		{
			*OutError = Error;
		}
		return false;
	};
	if (GActiveRecorder.IsValid())
	{
		return Fail(LOCTEXT("RecordingInProgress", "A recording is currently in progress."));
	}
	if (!MetaData)
	{
		return Fail(LOCTEXT("NoMetaData", "The take has no metadata (slate and take number)."));
	}
	bool bHasEnabledSource = false;
	for (UTakeRecorderSource* Source : Sources ? Sources->GetSources() : TArrayView<UTakeRecorderSource* const>())
	{
		bHasEnabledSource |= Source && Source->bEnabled;
	}
	if (!bHasEnabledSource)
	{
		return Fail(LOCTEXT("NoSources", "There are no sources to record from."));
	}

	Parameters = InParameters;
	UTakeMetaData* StampedMetaData = DuplicateObject<UTakeMetaData>(MetaData, GetTransientPackage());
	StampedMetaData->Unlock();
	StampedMetaData->SetTimestamp(FDateTime::Now());
	if (UWorld* World = GetEditorWorld())
	{
		StampedMetaData->SetLevelOrigin(World->PersistentLevel);
	}

	FText Error;
	SequenceAsset = CreateDestinationAsset(LevelSequenceBase, StampedMetaData, Error);
	if (!SequenceAsset)
	{
		return Fail(Error);
	}
	UMovieScene* MovieScene = SequenceAsset->GetMovieScene();
	// A rate taken from the timecode counts only while there is a timecode; otherwise the sequence keeps its own.
	const bool bRateKnown = !StampedMetaData->GetFrameRateFromTimecode() || FApp::GetCurrentFrameTime().IsSet();
	const FFrameRate TakeFrameRate = StampedMetaData->GetFrameRate();
	if (bRateKnown && TakeFrameRate.IsValid() && TakeFrameRate.Numerator > 0)
	{
		MovieScene->SetDisplayRate(TakeFrameRate);
	}
	StampedMetaData->SetFrameRate(MovieScene->GetDisplayRate());

	// The take keeps its own copies of what it was recorded with.
	TakeMetaData = Cast<UTakeMetaData>(SequenceAsset->CopyMetaData(StampedMetaData));
	RecordingSources = Cast<UTakeRecorderSources>(SequenceAsset->CopyMetaData(Sources));
	if (!TakeMetaData || !RecordingSources)
	{
		return Fail(LOCTEXT("CannotCopyMetaData", "The take's metadata could not be stored in its sequence."));
	}
	FAssetRegistryModule::AssetCreated(SequenceAsset);

	CountdownSeconds = FMath::Max(0.f, Parameters.User.CountdownSeconds);
	State = ETakeRecorderState::CountingDown;
	GActiveRecorder = this;
	AddToRoot();
	UE_LOG(LogTakeRecorder, Log, TEXT("Take %s initialised (slate %s, take %d)."), *SequenceAsset->GetPathName(), *TakeMetaData->GetSlate(), TakeMetaData->GetTakeNumber());
	OnRecordingInitialized().Broadcast(this);
	return true;
}

void UTakeRecorder::InternalTick(float DeltaSeconds)
{
	switch (State)
	{
	case ETakeRecorderState::CountingDown:
		CountdownSeconds = FMath::Max(0.f, CountdownSeconds - DeltaSeconds);
		if (CountdownSeconds <= 0.f)
		{
			PreRecord();
		}
		break;
	case ETakeRecorderState::PreRecord:
		State = ETakeRecorderState::TickingAfterPre;
		break;
	case ETakeRecorderState::TickingAfterPre:
		Start();
		break;
	case ETakeRecorderState::Started:
	{
		const FFrameRate TickResolution = SequenceAsset->GetMovieScene()->GetTickResolution();
		// A take that outruns its room ends at the last tick its resolution can count rather than wrap around.
		if (TickResolution.AsSeconds(CurrentFrameTime) + DeltaSeconds >= TickResolution.MaxSeconds())
		{
			UE_LOG(LogTakeRecorder, Warning, TEXT("The take %s reached the last frame its tick resolution can count; it stops."), *SequenceAsset->GetPathName());
			Stop();
			break;
		}
		CurrentFrameTime = RecordingSources->TickRecording(SequenceAsset, DeltaSeconds);
		if (Parameters.User.bStopAtPlaybackEnd)
		{
			const TRange<FFrameNumber> Playback = SequenceAsset->GetMovieScene()->GetPlaybackRange();
			if (Playback.HasUpperBound() && CurrentFrameTime.FrameNumber >= Playback.GetUpperBoundValue() && Playback.GetUpperBoundValue() > FirstFrame)
			{
				Stop();
			}
		}
		break;
	}
	default:
		break;
	}
}

void UTakeRecorder::PreRecord()
{
	RecordingSources->PreRecording(SequenceAsset, nullptr);
	State = ETakeRecorderState::PreRecord;
}

void UTakeRecorder::Start()
{
	UMovieScene* MovieScene = SequenceAsset->GetMovieScene();
	const FFrameRate TickResolution = MovieScene->GetTickResolution();
	TimecodeIn = FApp::GetTimecode();
	FirstFrame = 0;
	if (Parameters.Project.bStartAtCurrentTimecode)
	{
		const FFrameRate TimecodeRate = FApp::GetTimecodeFrameRate();
		const bool bRates = TimecodeRate.IsValid() && TimecodeRate.Numerator > 0 && TickResolution.IsValid() && TickResolution.Numerator > 0;
		// As the engine does, the take starts at its timecode's tick. Where that tick is not one of the tick
		// resolution's int32 frame numbers (the engine's would overflow) it starts at frame 0 instead, and says so.
		const int64 Ticks = bRates ? TicksOfTimecode(TimecodeIn, TimecodeRate, TickResolution) : 0;
		if (Ticks >= MIN_int32 && Ticks <= MAX_int32)
		{
			FirstFrame = FFrameNumber((int32)Ticks);
		}
		else
		{
			UE_LOG(LogTakeRecorder, Warning, TEXT("Timecode %s is tick %lld at a tick resolution of %d/%d, beyond the int32 frame numbers a sequence counts; the take starts at frame 0."),
				*TimecodeIn.ToString(), (long long)Ticks, TickResolution.Numerator, TickResolution.Denominator);
		}
	}
	TakeMetaData->SetTimecodeIn(TimecodeIn);
	RecordingSources->StartRecording(SequenceAsset, TimecodeIn, FirstFrame);
	State = ETakeRecorderState::Started;
	UE_LOG(LogTakeRecorder, Log, TEXT("Recording %s from %s (frame %d)."), *SequenceAsset->GetPathName(), *TimecodeIn.ToString(), FirstFrame.Value);
	OnRecordingStartedEvent.Broadcast(this);
	UTakeRecorderBlueprintLibrary::OnTakeRecorderStarted();
	// The first frame is recorded as the take starts.
	CurrentFrameTime = RecordingSources->TickRecording(SequenceAsset, 0.f);
}

void UTakeRecorder::Stop()
{
	if (State == ETakeRecorderState::Stopped || State == ETakeRecorderState::Cancelled)
	{
		return;
	}
	if (State != ETakeRecorderState::Started)
	{
		UE_LOG(LogTakeRecorder, Warning, TEXT("The take %s is stopped before it started recording; it is cancelled."), *GetPathNameSafe(SequenceAsset));
		Cancel();
		return;
	}
	State = ETakeRecorderState::Stopped;
	UMovieScene* MovieScene = SequenceAsset->GetMovieScene();
	RecordingSources->StopRecording(SequenceAsset, false);

	// The take plays from its first recorded frame to the end of its last one.
	const FFrameRate TickResolution = MovieScene->GetTickResolution();
	const FFrameRate DisplayRate = MovieScene->GetDisplayRate();
	const FFrameNumber OneDisplayFrame = FMath::Max(1, FFrameRate::TransformTime(FFrameTime(1), DisplayRate, TickResolution).RoundToFrame().Value);
	// A take stopped at the last tick its resolution counts ends on that tick.
	const FFrameNumber EndFrame((int32)FMath::Min<int64>((int64)CurrentFrameTime.FrameNumber.Value + OneDisplayFrame.Value, MAX_int32));
	MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FirstFrame, EndFrame));

	const FTimecode TimecodeOut = FApp::GetTimecode();
	TakeMetaData->SetTimecodeOut(TimecodeOut);
	TakeMetaData->SetDuration(FFrameRate::TransformTime(FFrameTime(EndFrame - FirstFrame), TickResolution, DisplayRate));
	TakeMetaData->Lock();
	SequenceAsset->MarkPackageDirty();
	// The registry learns the take's final tags (slate, take number, timecodes).
	FAssetRegistryModule::AssetCreated(SequenceAsset);
	UE_LOG(LogTakeRecorder, Log, TEXT("Take %s stopped at %s: frames %d to %d."), *SequenceAsset->GetPathName(), *TimecodeOut.ToString(), FirstFrame.Value, EndFrame.Value);

	ULevelSequence* Recorded = SequenceAsset;
	OnRecordingStoppedEvent.Broadcast(this);
	UTakeRecorderBlueprintLibrary::OnTakeRecorderStopped();

	if (Parameters.User.bSaveRecordedAssets && !UEditorLoadingAndSavingUtils::SavePackages({Recorded->GetOutermost()}, false))
	{
		TakeRecorderInternal::LogNotification(FText::Format(LOCTEXT("SaveFailed", "The take {0} could not be saved."), FText::FromString(Recorded->GetPathName())), true);
	}
	Deactivate();
	OnRecordingFinishedEvent.Broadcast(this);
	UTakeRecorderBlueprintLibrary::OnTakeRecorderFinished(Recorded);
}

void UTakeRecorder::Cancel()
{
	if (State == ETakeRecorderState::Stopped || State == ETakeRecorderState::Cancelled)
	{
		return;
	}
	const bool bWasRecording = State == ETakeRecorderState::Started;
	State = ETakeRecorderState::Cancelled;
	if (bWasRecording)
	{
		RecordingSources->StopRecording(SequenceAsset, true);
	}
	if (SequenceAsset && Parameters.TakeRecorderMode == ETakeRecorderMode::RecordNewSequence)
	{
		UE_LOG(LogTakeRecorder, Log, TEXT("Take %s cancelled; its sequence is removed."), *SequenceAsset->GetPathName());
		FAssetRegistryModule::AssetDeleted(SequenceAsset);
		UPackage* Package = SequenceAsset->GetOutermost();
		// The package goes out of the take folder, so that the next take of this slate and number takes its name.
		const FName CancelledName = MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(*(TEXT("/Temp/") + SequenceAsset->GetName() + TEXT("_Cancelled"))));
		Package->Rename(*CancelledName.ToString(), nullptr, REN_DontCreateRedirectors | REN_NonTransactional);
		SequenceAsset->ClearFlags((EObjectFlags)(RF_Standalone | RF_Public));
		SequenceAsset->MarkPendingKill();
		Package->SetDirtyFlag(false);
		Package->MarkPendingKill();
	}
	Deactivate();
	OnRecordingCancelledEvent.Broadcast(this);
	UTakeRecorderBlueprintLibrary::OnTakeRecorderCancelled();
}

void UTakeRecorder::Deactivate()
{
	if (GActiveRecorder.Get() == this)
	{
		GActiveRecorder.Reset();
	}
	RemoveFromRoot();
}

#undef LOCTEXT_NAMESPACE
