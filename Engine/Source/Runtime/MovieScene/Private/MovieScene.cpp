/*
 * Implements the scene's editing operations. Spawnables and possessables each get a binding with
 * the same guid. Tracks hang off bindings, sit in the master list, or fill the single camera cut
 * slot. The editing methods call Modify so changes are recorded for undo. Lookups scan arrays and
 * return pointers into them, which a later add or remove can invalidate.
 */
#include "MovieScene.h"
#include "MovieSceneSection.h"
#include "MovieSceneTrack.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieScene, Log, All);

// A new scene has an empty playback range at frame 0, a tick resolution of 24000 per second and a
// display rate of 30 fps.
UMovieScene::UMovieScene()
	: PlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(0)))
	, TickResolution(24000, 1)
	, DisplayRate(30, 1)
{
}

FGuid UMovieScene::AddSpawnable(const FString& Name, UObject& ObjectTemplate)
{
	Modify();
	FMovieSceneSpawnable& Spawnable = Spawnables.Emplace_GetRef(Name, ObjectTemplate);
	// The binding shares the spawnable's guid; the object's tracks are added to that binding by
	// guid.
	ObjectBindings.Add(FMovieSceneBinding(Spawnable.GetGuid(), Name));
	return Spawnable.GetGuid();
}

bool UMovieScene::RemoveSpawnable(const FGuid& Guid)
{
	// Only the first spawnable with the guid is removed, but every binding with that guid goes
	// with it.
	for (int32 Index = 0; Index < Spawnables.Num(); ++Index)
	{
		if (Spawnables[Index].GetGuid() == Guid)
		{
			Modify();
			Spawnables.RemoveAt(Index);
			RemoveBinding(Guid);
			return true;
		}
	}
	return false;
}

FMovieSceneSpawnable* UMovieScene::FindSpawnable(const FGuid& Guid)
{
	return Spawnables.FindByPredicate([&Guid](const FMovieSceneSpawnable& Spawnable) { return Spawnable.GetGuid() == Guid; });
}

FMovieSceneSpawnable* UMovieScene::FindSpawnable(const TFunctionRef<bool(FMovieSceneSpawnable&)>& InPredicate)
{
	for (FMovieSceneSpawnable& Spawnable : Spawnables)
	{
		if (InPredicate(Spawnable))
		{
			return &Spawnable;
		}
	}
	return nullptr;
}

FGuid UMovieScene::AddPossessable(const FString& Name, UClass* Class)
{
	Modify();
	FMovieScenePossessable& Possessable = Possessables.Emplace_GetRef(Name, Class);
	ObjectBindings.Add(FMovieSceneBinding(Possessable.GetGuid(), Name));
	return Possessable.GetGuid();
}

bool UMovieScene::RemovePossessable(const FGuid& PossessableGuid)
{
	for (int32 Index = 0; Index < Possessables.Num(); ++Index)
	{
		if (Possessables[Index].GetGuid() == PossessableGuid)
		{
			Modify();
			Possessables.RemoveAt(Index);
			RemoveBinding(PossessableGuid);
			return true;
		}
	}
	return false;
}

FMovieScenePossessable* UMovieScene::FindPossessable(const FGuid& Guid)
{
	return Possessables.FindByPredicate([&Guid](const FMovieScenePossessable& Possessable) { return Possessable.GetGuid() == Guid; });
}

const FMovieSceneBinding* UMovieScene::FindBinding(const FGuid& ForGuid) const
{
	return ObjectBindings.FindByPredicate([&ForGuid](const FMovieSceneBinding& Binding) { return Binding.GetObjectGuid() == ForGuid; });
}

FMovieSceneBinding* UMovieScene::FindBindingMutable(const FGuid& ForGuid)
{
	return ObjectBindings.FindByPredicate([&ForGuid](const FMovieSceneBinding& Binding) { return Binding.GetObjectGuid() == ForGuid; });
}

void UMovieScene::RemoveBinding(const FGuid& Guid)
{
	ObjectBindings.RemoveAll([&Guid](const FMovieSceneBinding& Binding) { return Binding.GetObjectGuid() == Guid; });
}

// Matches the exact class, not subclasses, and a None name matches any track name. Returns null
// when the guid has no binding or the class is unset.
UMovieSceneTrack* UMovieScene::FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid, const FName& TrackName) const
{
	const FMovieSceneBinding* Binding = FindBinding(ObjectGuid);
	if (!Binding || !*TrackClass)
	{
		return nullptr;
	}
	for (UMovieSceneTrack* Track : Binding->GetTracks())
	{
		if (Track && Track->GetClass() == *TrackClass && (TrackName.IsNone() || Track->GetTrackName() == TrackName))
		{
			return Track;
		}
	}
	return nullptr;
}

UMovieSceneTrack* UMovieScene::AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid)
{
	FMovieSceneBinding* Binding = FindBindingMutable(ObjectGuid);
	if (!Binding || !*TrackClass || TrackClass->HasAnyClassFlags(CLASS_Abstract))
	{
		// The reason logged depends on the binding: if one was found, the class must be unset or
		// abstract.
		UE_LOG(LogMovieScene, Warning, TEXT("%s: no track of class %s added: %s."), *GetPathName(), *GetNameSafe(*TrackClass), Binding ? TEXT("the class cannot be made") : TEXT("no binding has that guid"));
		return nullptr;
	}
	Modify();
	UMovieSceneTrack* Track = NewObject<UMovieSceneTrack>(this, *TrackClass, NAME_None, RF_Transactional);
	Binding->AddTrack(*Track);
	return Track;
}

bool UMovieScene::AddGivenTrack(UMovieSceneTrack* InTrack, const FGuid& ObjectGuid)
{
	FMovieSceneBinding* Binding = FindBindingMutable(ObjectGuid);
	if (!InTrack || !Binding)
	{
		return false;
	}
	Modify();
	if (InTrack->GetOuter() != this)
	{
		// Re-outers a track made elsewhere to this scene, so the scene owns it like the tracks it
		// creates.
		InTrack->Rename(nullptr, this);
	}
	Binding->AddTrack(*InTrack);
	return true;
}

// Binding tracks are searched first; the master tracks are tried only if no binding held the
// track.
bool UMovieScene::RemoveTrack(UMovieSceneTrack& Track)
{
	for (FMovieSceneBinding& Binding : ObjectBindings)
	{
		if (Binding.RemoveTrack(Track))
		{
			Modify();
			return true;
		}
	}
	return RemoveMasterTrack(Track);
}

UMovieSceneTrack* UMovieScene::AddMasterTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	if (!*TrackClass || TrackClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	Modify();
	UMovieSceneTrack* Track = NewObject<UMovieSceneTrack>(this, *TrackClass, NAME_None, RF_Transactional);
	// Master tracks of the same class can accumulate here, and FindMasterTrack returns the first.
	MasterTracks.Add(Track);
	return Track;
}

UMovieSceneTrack* UMovieScene::FindMasterTrack(TSubclassOf<UMovieSceneTrack> TrackClass) const
{
	for (UMovieSceneTrack* Track : MasterTracks)
	{
		if (Track && Track->GetClass() == *TrackClass)
		{
			return Track;
		}
	}
	return nullptr;
}

bool UMovieScene::AddGivenMasterTrack(UMovieSceneTrack* InTrack)
{
	// Unlike AddMasterTrack, this refuses a track already in the list.
	if (!InTrack || MasterTracks.Contains(InTrack))
	{
		return false;
	}
	Modify();
	if (InTrack->GetOuter() != this)
	{
		InTrack->Rename(nullptr, this);
	}
	MasterTracks.Add(InTrack);
	return true;
}

bool UMovieScene::RemoveMasterTrack(UMovieSceneTrack& Track)
{
	// Remove takes out every entry of the track, and Modify runs only when something was removed.
	if (MasterTracks.Remove(&Track) > 0)
	{
		Modify();
		return true;
	}
	return false;
}

UMovieSceneTrack* UMovieScene::AddCameraCutTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	// An existing camera cut track is returned as it is, whatever TrackClass asks for. The result
	// is null only when none exists and the class cannot be made.
	if (!CameraCutTrack && *TrackClass && !TrackClass->HasAnyClassFlags(CLASS_Abstract))
	{
		Modify();
		CameraCutTrack = NewObject<UMovieSceneTrack>(this, *TrackClass, NAME_None, RF_Transactional);
	}
	return CameraCutTrack;
}

void UMovieScene::RemoveCameraCutTrack()
{
	if (CameraCutTrack)
	{
		Modify();
		CameraCutTrack = nullptr;
	}
}

void UMovieScene::SetCameraCutTrack(UMovieSceneTrack* Track)
{
	// Passing null clears the slot.
	Modify();
	if (Track && Track->GetOuter() != this)
	{
		Track->Rename(nullptr, this);
	}
	CameraCutTrack = Track;
}

TArray<UMovieSceneSection*> UMovieScene::GetAllSections() const
{
	TArray<UMovieSceneSection*> Result;
	auto AddSectionsOf = [&Result](const UMovieSceneTrack* Track)
	{
		if (Track)
		{
			Result.Append(Track->GetAllSections());
		}
	};
	// Order: master tracks, then the camera cut track, then each binding's tracks in binding
	// order. Null tracks are skipped.
	for (const UMovieSceneTrack* Track : MasterTracks)
	{
		AddSectionsOf(Track);
	}
	AddSectionsOf(CameraCutTrack);
	for (const FMovieSceneBinding& Binding : ObjectBindings)
	{
		for (const UMovieSceneTrack* Track : Binding.GetTracks())
		{
			AddSectionsOf(Track);
		}
	}
	return Result;
}

void UMovieScene::SetDisplayRate(FFrameRate InDisplayRate)
{
	// A rate that is invalid or has a non-positive numerator is ignored; for example, 0/1 keeps
	// the old rate.
	if (InDisplayRate.IsValid() && InDisplayRate.Numerator > 0)
	{
		Modify();
		DisplayRate = InDisplayRate;
	}
}

void UMovieScene::SetTickResolutionDirectly(FFrameRate InTickResolution)
{
	if (InTickResolution.IsValid() && InTickResolution.Numerator > 0)
	{
		Modify();
		TickResolution = InTickResolution;
	}
}

void UMovieScene::SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty)
{
	// A negative duration is clamped to 0: start 10 with duration -5 gives an empty range at 10.
	SetPlaybackRange(TRange<FFrameNumber>(Start, Start + FMath::Max(Duration, 0)), bAlwaysMarkDirty);
}

void UMovieScene::SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty)
{
	// An unchanged range skips Modify, so setting the same range again does not dirty the asset.
	if (PlaybackRange.Value == NewRange)
	{
		return;
	}
	Modify(bAlwaysMarkDirty);
	PlaybackRange.Value = NewRange;
}
