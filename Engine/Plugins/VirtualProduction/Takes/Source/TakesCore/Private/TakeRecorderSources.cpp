/*
 * Manages the preset's list of recording sources and, during a take, the working set and clock
 * that drive them. Edits to Sources go through SourcesChanged, which bumps the serial number,
 * dirties the package and notifies listeners. A take calls PreRecording, StartRecording,
 * TickRecording once per frame and then StopRecording, in that order. PreRecording fills
 * RecordingSources, the later steps walk it, and StopRecording empties it.
 */
#include "TakeRecorderSources.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "MovieSceneSequenceID.h"
#include "TakeRecorderSource.h"

UTakeRecorderSource* UTakeRecorderSources::AddSource(TSubclassOf<UTakeRecorderSource> InSourceType)
{
	// A null class or an abstract one cannot be instantiated, so nothing is created.
	if (!*InSourceType || InSourceType->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UTakeRecorderSource* NewSource = NewObject<UTakeRecorderSource>(this, *InSourceType, NAME_None, RF_Transactional);
	// A source can veto being added; the rejected object is marked for destruction and never
	// enters the list.
	if (!NewSource->CanAddSource(this))
	{
		NewSource->MarkPendingKill();
		return nullptr;
	}
	Sources.Add(NewSource);
	SourcesChanged();
	return NewSource;
}

void UTakeRecorderSources::RemoveSource(UTakeRecorderSource* InSource)
{
	if (Sources.Remove(InSource) > 0)
	{
		SourcesChanged();
	}
}

void UTakeRecorderSources::SourcesChanged()
{
	++SourcesSerialNumber;
	MarkPackageDirty();
	OnSourcesChangedEvent.Broadcast();
}

void UTakeRecorderSources::PreRecording(ULevelSequence* InSequence, FManifestSerializer* InManifestSerializer)
{
	RecordingSources.Reset();
	ElapsedSeconds = 0.0;
	CurrentFrameTime = FFrameTime();
	for (UTakeRecorderSource* Source : Sources)
	{
		if (Source && Source->bEnabled)
		{
			RecordingSources.Add(Source);
			// Each enabled source is followed by whatever extra sources it returns; null and
			// disabled entries are skipped.
			RecordingSources.Append(Source->PreRecording(InSequence, MovieSceneSequenceID::Root, InSequence, InManifestSerializer));
		}
	}
}

void UTakeRecorderSources::StartRecording(ULevelSequence* InSequence, const FTimecode& InSectionStartTimecode, FFrameNumber InSectionFirstFrame)
{
	FirstFrame = InSectionFirstFrame;
	ElapsedSeconds = 0.0;
	CurrentFrameTime = FFrameTime(FirstFrame);
	for (UTakeRecorderSource* Source : RecordingSources)
	{
		Source->StartRecording(InSectionStartTimecode, InSectionFirstFrame, InSequence);
	}
}

FFrameTime UTakeRecorderSources::TickRecording(ULevelSequence* InSequence, float DeltaTime)
{
	UMovieScene* MovieScene = InSequence ? InSequence->GetMovieScene() : nullptr;
	const FFrameRate TickResolution = MovieScene ? MovieScene->GetTickResolution() : FFrameRate(24000, 1);
	// Negative frame times are clamped to zero, so the take's clock never runs backwards.
	ElapsedSeconds += FMath::Max(0.0, (double)DeltaTime);
	// From the take's first frame; rounded, so the engine's fixed frame steps land on whole ticks.
	CurrentFrameTime = FFrameTime(FirstFrame + TickResolution.AsFrameTime(ElapsedSeconds).RoundToFrame());
	// Example: at 24000 ticks per second, with a first frame of 1000 and 0.5 s elapsed, the time
	// is 1000 + 12000 = 13000. 24000/1 is used when there is no movie scene.
	const FQualifiedFrameTime SequenceTime(CurrentFrameTime, TickResolution);
	for (UTakeRecorderSource* Source : RecordingSources)
	{
		Source->TickRecording(SequenceTime);
	}
	return CurrentFrameTime;
}

void UTakeRecorderSources::StopRecording(ULevelSequence* InSequence, const bool bCancelled)
{
	// These are three separate passes: every source stops before any post-records, and all
	// post-record before any finalizes.
	for (UTakeRecorderSource* Source : RecordingSources)
	{
		Source->StopRecording(InSequence);
	}
	for (UTakeRecorderSource* Source : RecordingSources)
	{
		Source->PostRecording(InSequence, InSequence, bCancelled);
	}
	for (UTakeRecorderSource* Source : RecordingSources)
	{
		Source->FinalizeRecording();
	}
	RecordingSources.Reset();
}
