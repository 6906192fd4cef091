/*
 * Records one level actor into a take through the source callbacks, in the order PreRecording,
 * StartRecording, TickRecording on each frame, StopRecording, PostRecording and FinalizeRecording.
 * PreRecording binds the actor and creates a transform section. The later steps share that
 * section, the binding guid, the first and last keyed frames and the last rotation. Each tick
 * writes nine keys; afterwards flat keys can be dropped and a camera gets a camera cut.
 */
#include "TakeRecorderActorSource.h"
#include "Camera/CameraComponent.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "MovieSceneObjectBindingID.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "TakeRecorderSettings.h"
#include "TakeRecorderSources.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"

#define LOCTEXT_NAMESPACE "TakeRecorderActorSource"

DEFINE_LOG_CATEGORY_STATIC(LogTakeRecorderActorSource, Log, All);

namespace
{
	/** The angle nearest to Previous that names the same rotation as Angle, so keyed rotations do not jump by 360. */
	float Unwind(float Angle, float Previous)
	{
		// Steps Angle by whole turns until it lies within 180 of Previous: Angle 350 after
		// Previous 10 gives -10, so interpolation turns 20 degrees instead of 340.
		while (Angle - Previous > 180.f)
		{
			Angle -= 360.f;
		}
		while (Angle - Previous < -180.f)
		{
			Angle += 360.f;
		}
		return Angle;
	}

	/** Drops keys that sit between two neighbours of the same value: they change nothing. */
	void RemoveRedundantKeys(FMovieSceneFloatChannel& Channel, float Tolerance)
	{
		TMovieSceneChannelData<FMovieSceneFloatValue> Data = Channel.GetData();
		// Walks from the second-to-last key down to the second, so the first and last keys always
		// stay; removing a key moves only keys already visited. Values 1,1,1,1 lose index 2, then
		// index 1, and leave 1,1.
		for (int32 Index = Channel.GetNumKeys() - 2; Index > 0; --Index)
		{
			const TArrayView<FMovieSceneFloatValue> Values = Data.GetValues();
			if (FMath::Abs(Values[Index].Value - Values[Index - 1].Value) <= Tolerance && FMath::Abs(Values[Index + 1].Value - Values[Index].Value) <= Tolerance)
			{
				Data.RemoveKey(Index);
			}
		}
	}

	/** One display frame in ticks of the movie scene. */
	FFrameNumber OneDisplayFrame(const UMovieScene* MovieScene)
	{
		// One display-rate frame converted to the tick resolution, at least 1: a 30 fps display
		// rate over a 24000 tick resolution gives 800.
		return FMath::Max(1, FFrameRate::TransformTime(FFrameTime(1), MovieScene->GetDisplayRate(), MovieScene->GetTickResolution()).RoundToFrame().Value);
	}
}

UTakeRecorderSource* UTakeRecorderActorSource::AddSourceForActor(AActor* InActor, UTakeRecorderSources* InSourcesList)
{
	if (!InActor || !InSourcesList)
	{
		return nullptr;
	}
	// An actor that a source in the list already records gets that source back, so this call never
	// adds a second source for it.
	for (UTakeRecorderSource* Source : InSourcesList->GetSources())
	{
		if (GetSourceActor(Source) == InActor)
		{
			return Source;
		}
	}
	UTakeRecorderActorSource* NewSource = InSourcesList->AddSource<UTakeRecorderActorSource>();
	if (NewSource)
	{
		NewSource->Target = InActor;
	}
	return NewSource;
}

void UTakeRecorderActorSource::RemoveActorFromSources(AActor* InActor, UTakeRecorderSources* InSourcesList)
{
	if (!InActor || !InSourcesList)
	{
		return;
	}
	// Iterates over a copy because RemoveSource changes the list; every source of the actor is
	// removed, not only the first.
	for (UTakeRecorderSource* Source : InSourcesList->GetSourcesCopy())
	{
		if (GetSourceActor(Source) == InActor)
		{
			InSourcesList->RemoveSource(Source);
		}
	}
}

AActor* UTakeRecorderActorSource::GetSourceActor(UTakeRecorderSource* InSource)
{
	const UTakeRecorderActorSource* ActorSource = Cast<UTakeRecorderActorSource>(InSource);
	return ActorSource ? ActorSource->Target.Get() : nullptr;
}

AActor* UTakeRecorderActorSource::ResolveTargetActor() const
{
	AActor* Actor = Target.Get();
	UWorld* PlayWorld = GEditor ? GEditor->PlayWorld : nullptr;
	if (!Actor || !PlayWorld || Actor->GetWorld() == PlayWorld)
	{
		return Actor;
	}
	// During play the level's actor has a counterpart of the same name in the play world: that one moves.
	for (ULevel* Level : PlayWorld->GetLevels())
	{
		for (AActor* Candidate : Level ? Level->Actors : TArray<AActor*>())
		{
			// A counterpart matches by object name and class and must not be pending kill; when
			// none is found, the editor's actor is returned.
			if (Candidate && !Candidate->IsPendingKill() && Candidate->GetFName() == Actor->GetFName() && Candidate->GetClass() == Actor->GetClass())
			{
				return Candidate;
			}
		}
	}
	return Actor;
}

TArray<UTakeRecorderSource*> UTakeRecorderActorSource::PreRecording(ULevelSequence* InSequence, FMovieSceneSequenceID InSequenceID, ULevelSequence* InMasterSequence, FManifestSerializer* InManifestSerializer)
{
	// Clears any earlier take's state first, so a setup that fails leaves the later steps nothing
	// to act on.
	RecordedActor.Reset();
	TransformSection = nullptr;
	RecordedGuid.Invalidate();
	bHasKeys = false;
	AActor* Actor = ResolveTargetActor();
	UMovieScene* MovieScene = InSequence ? InSequence->GetMovieScene() : nullptr;
	if (!Actor || !MovieScene)
	{
		UE_LOG(LogTakeRecorderActorSource, Warning, TEXT("Actor source %s has no actor to record (%s); it records nothing."), *GetName(), *Target.ToString());
		return TArray<UTakeRecorderSource*>();
	}
	RecordedActor = Actor;
	bIsCamera = Actor->FindComponentByClass<UCameraComponent>() != nullptr;

	// ProjectDefault follows the project's bRecordToPossessable; Spawnable, or ProjectDefault with
	// that setting off, makes a spawnable.
	const bool bPossessable = RecordType == ETakeRecorderActorRecordType::Possessable || (RecordType == ETakeRecorderActorRecordType::ProjectDefault && GetDefault<UTakeRecorderProjectSettings>()->Settings.bRecordToPossessable);
	const FString Label = Actor->GetActorLabel();
	if (bPossessable)
	{
		RecordedGuid = MovieScene->AddPossessable(Label, Actor->GetClass());
		InSequence->BindPossessableObject(RecordedGuid, *Actor, Actor->GetWorld());
	}
	else
	{
		UObject* Template = InSequence->MakeSpawnableTemplateFromInstance(*Actor, Actor->GetFName());
		if (!Template)
		{
			UE_LOG(LogTakeRecorderActorSource, Error, TEXT("Actor source %s: %s could not be copied into the take."), *GetName(), *Actor->GetPathName());
			RecordedActor.Reset();
			return TArray<UTakeRecorderSource*>();
		}
		RecordedGuid = MovieScene->AddSpawnable(Label, *Template);
	}

	UMovieScene3DTransformTrack* Track = MovieScene->AddTrack<UMovieScene3DTransformTrack>(RecordedGuid);
	// When no section is made, the binding gets no keys, because TickRecording returns early while
	// TransformSection is null.
	TransformSection = Track ? Cast<UMovieScene3DTransformSection>(Track->CreateNewSection()) : nullptr;
	if (TransformSection)
	{
		Track->AddSection(*TransformSection);
	}
	return TArray<UTakeRecorderSource*>();
}

void UTakeRecorderActorSource::StartRecording(const FTimecode& InSectionStartTimecode, const FFrameNumber& InSectionFirstFrame, ULevelSequence* InSequence)
{
	FirstFrame = InSectionFirstFrame;
	LastKeyFrame = InSectionFirstFrame;
	bHasKeys = false;
	if (TransformSection)
	{
		// A one-frame range keeps the section non-empty until keys arrive; at MAX_int32 the end
		// cannot grow, so the range is empty.
		TransformSection->SetRange(TRange<FFrameNumber>(FirstFrame, FirstFrame.Value < MAX_int32 ? FirstFrame + 1 : FirstFrame));
	}
}

void UTakeRecorderActorSource::TickRecording(const FQualifiedFrameTime& CurrentSequenceTime)
{
	AActor* Actor = RecordedActor.Get();
	if (!Actor || !TransformSection)
	{
		return;
	}
	// Rounded to the nearest tick frame; UpdateOrAddKey replaces a key already there, so two ticks
	// that round to the same frame keep the later pose.
	const FFrameNumber Frame = CurrentSequenceTime.Time.RoundToFrame();
	const FTransform Transform = Actor->GetActorTransform();
	const FVector Location = Transform.GetLocation();
	FVector Euler = Transform.Rotator().Euler();
	if (bHasKeys)
	{
		Euler = FVector(Unwind(Euler.X, LastEuler.X), Unwind(Euler.Y, LastEuler.Y), Unwind(Euler.Z, LastEuler.Z));
	}
	const FVector Scale = Transform.GetScale3D();
	// Laid out as location, rotation, scale, each as X, Y, Z, and written to the section's float
	// channels by index; at most nine are keyed.
	const float Values[9] = {(float)Location.X, (float)Location.Y, (float)Location.Z, (float)Euler.X, (float)Euler.Y, (float)Euler.Z, (float)Scale.X, (float)Scale.Y, (float)Scale.Z};

	const TArrayView<FMovieSceneFloatChannel* const> Channels = TransformSection->GetChannelProxy().GetChannels<FMovieSceneFloatChannel>();
	for (int32 Index = 0; Index < 9 && Index < Channels.Num(); ++Index)
	{
		FMovieSceneFloatValue Key(Values[Index]);
		Key.InterpMode = RCIM_Cubic;
		Key.TangentMode = RCTM_Auto;
		Channels[Index]->GetData().UpdateOrAddKey(Frame, Key);
	}
	LastEuler = Euler;
	LastKeyFrame = bHasKeys ? FMath::Max(LastKeyFrame, Frame) : Frame;
	bHasKeys = true;
}

void UTakeRecorderActorSource::StopRecording(ULevelSequence* InSequence)
{
	UMovieScene* MovieScene = InSequence ? InSequence->GetMovieScene() : nullptr;
	if (TransformSection && MovieScene)
	{
		// Up to the last tick the resolution counts, where a take stopped there.
		const FFrameNumber EndFrame((int32)FMath::Min<int64>((int64)LastKeyFrame.Value + OneDisplayFrame(MovieScene).Value, MAX_int32));
		// One display frame past the last key, summed in 64 bits and clamped to MAX_int32: a last
		// key of 2400 at 30 fps over 24000 ticks ends at 3200.
		TransformSection->SetRange(TRange<FFrameNumber>(FirstFrame, EndFrame));
	}
}

TArray<UTakeRecorderSource*> UTakeRecorderActorSource::PostRecording(ULevelSequence* InSequence, ULevelSequence* InMasterSequence, const bool bCancelled)
{
	if (bCancelled || !TransformSection)
	{
		return TArray<UTakeRecorderSource*>();
	}
	if (bReduceKeys)
	{
		const float Tolerance = 0.0001f;
		for (FMovieSceneFloatChannel* Channel : TransformSection->GetChannelProxy().GetChannels<FMovieSceneFloatChannel>())
		{
			RemoveRedundantKeys(*Channel, Tolerance);
		}
	}
	UMovieScene* MasterScene = InMasterSequence ? InMasterSequence->GetMovieScene() : nullptr;
	// The cut is made only when the master sequence has no camera cut track yet; a later camera
	// source finds the track and adds no cut.
	if (bIsCamera && MasterScene && !MasterScene->GetCameraCutTrack())
	{
		// The take looks through the camera it recorded.
		UMovieSceneCameraCutTrack* CutTrack = Cast<UMovieSceneCameraCutTrack>(MasterScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
		if (CutTrack)
		{
			// Binds the recorded guid relative to the sequence and starts at the first frame; the
			// next line gives the cut the transform section's range.
			UMovieSceneCameraCutSection* Cut = CutTrack->AddNewCameraCut(FMovieSceneObjectBindingID(UE::MovieScene::FRelativeObjectBindingID(RecordedGuid)), FirstFrame);
			Cut->SetRange(TransformSection->GetRange());
		}
	}
	return TArray<UTakeRecorderSource*>();
}

void UTakeRecorderActorSource::FinalizeRecording()
{
	// Drops the actor and the section but keeps RecordedGuid, so GetRecordedActorGuid still
	// answers after the take.
	RecordedActor.Reset();
	TransformSection = nullptr;
}

FText UTakeRecorderActorSource::GetDisplayText() const
{
	if (const AActor* Actor = Target.Get())
	{
		return FText::FromString(Actor->GetActorLabel());
	}
	// An unloaded target shows the sub-path of its soft path, which names the actor inside its
	// level; an unset one shows None.
	return Target.IsNull() ? LOCTEXT("NoActor", "None") : FText::FromString(Target.ToSoftObjectPath().GetSubPathString());
}

FText UTakeRecorderActorSource::GetCategoryText() const
{
	return LOCTEXT("Category", "Actors");
}

#undef LOCTEXT_NAMESPACE
