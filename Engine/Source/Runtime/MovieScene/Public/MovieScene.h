#pragma once

#include "CoreMinimal.h"
#include "Math/Range.h"
#include "MovieSceneBinding.h"
#include "MovieSceneFrameMigration.h"
#include "MovieScenePossessable.h"
#include "MovieSceneSignedObject.h"
#include "MovieSceneSpawnable.h"
#include "Templates/SubclassOf.h"
#include "MovieScene.generated.h"

class UMovieSceneSection;
class UMovieSceneTrack;

/**
 * The contents of a sequence: its bound objects (spawnables it makes and possessables it takes over) with their
 * tracks, its master tracks and camera-cut track, and its time base. Keys and section ranges count in frames of the
 * tick resolution; the display rate is what the editor shows and steps by; the playback range is what plays.
 */
UCLASS(DefaultToInstanced)
class MOVIESCENE_API UMovieScene : public UMovieSceneSignedObject
{
	GENERATED_BODY()

public:
	UMovieScene();

	// Spawnables

	/** Adds a spawnable of ObjectTemplate (which should live inside this movie scene) and a binding for it; its guid. */
	FGuid AddSpawnable(const FString& Name, UObject& ObjectTemplate);
	/** Removes the spawnable, its binding and its tracks; false when there is none of that guid. */
	bool RemoveSpawnable(const FGuid& Guid);
	int32 GetSpawnableCount() const { return Spawnables.Num(); }
	FMovieSceneSpawnable& GetSpawnable(int32 Index) { return Spawnables[Index]; }
	FMovieSceneSpawnable* FindSpawnable(const FGuid& Guid);
	FMovieSceneSpawnable* FindSpawnable(const TFunctionRef<bool(FMovieSceneSpawnable&)>& InPredicate);

	// Possessables

	FGuid AddPossessable(const FString& Name, UClass* Class);
	bool RemovePossessable(const FGuid& PossessableGuid);
	int32 GetPossessableCount() const { return Possessables.Num(); }
	FMovieScenePossessable& GetPossessable(const int32 Index) { return Possessables[Index]; }
	FMovieScenePossessable* FindPossessable(const FGuid& Guid);

	// Tracks of bound objects

	/** The binding's track of that class (and name, unless NAME_None); null when it has none. */
	UMovieSceneTrack* FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid, const FName& TrackName = NAME_None) const;
	template <typename TrackClass>
	TrackClass* FindTrack(const FGuid& ObjectGuid, const FName& TrackName = NAME_None) const
	{
		return Cast<TrackClass>(FindTrack(TrackClass::StaticClass(), ObjectGuid, TrackName));
	}
	/** A new track of that class for the binding; null when no binding has that guid. */
	UMovieSceneTrack* AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid);
	template <typename TrackClass>
	TrackClass* AddTrack(const FGuid& ObjectGuid)
	{
		return Cast<TrackClass>(AddTrack(TrackClass::StaticClass(), ObjectGuid));
	}
	bool AddGivenTrack(UMovieSceneTrack* InTrack, const FGuid& ObjectGuid);
	/** Removes the track from its binding or from the master tracks. */
	bool RemoveTrack(UMovieSceneTrack& Track);

	// Master tracks

	UMovieSceneTrack* AddMasterTrack(TSubclassOf<UMovieSceneTrack> TrackClass);
	template <typename TrackClass>
	TrackClass* AddMasterTrack()
	{
		return Cast<TrackClass>(AddMasterTrack(TrackClass::StaticClass()));
	}
	UMovieSceneTrack* FindMasterTrack(TSubclassOf<UMovieSceneTrack> TrackClass) const;
	template <typename TrackClass>
	TrackClass* FindMasterTrack() const
	{
		return Cast<TrackClass>(FindMasterTrack(TrackClass::StaticClass()));
	}
	bool AddGivenMasterTrack(UMovieSceneTrack* InTrack);
	bool RemoveMasterTrack(UMovieSceneTrack& Track);
	const TArray<UMovieSceneTrack*>& GetMasterTracks() const { return MasterTracks; }

	// Camera cuts

	UMovieSceneTrack* GetCameraCutTrack() const { return CameraCutTrack; }
	/** Makes the camera-cut track (of that class) when there is none; the track either way. */
	UMovieSceneTrack* AddCameraCutTrack(TSubclassOf<UMovieSceneTrack> TrackClass);
	void RemoveCameraCutTrack();
	void SetCameraCutTrack(UMovieSceneTrack* Track);

	// Bindings and sections

	const TArray<FMovieSceneBinding>& GetBindings() const { return ObjectBindings; }
	const FMovieSceneBinding* FindBinding(const FGuid& ForGuid) const;
	/** Every section of every track: master, camera-cut and bound. */
	TArray<UMovieSceneSection*> GetAllSections() const;

	// Time

	FFrameRate GetTickResolution() const { return TickResolution; }
	FFrameRate GetDisplayRate() const { return DisplayRate; }
	void SetDisplayRate(FFrameRate InDisplayRate);
	/** Changes the tick resolution without moving keys: existing times are then read at the new rate. */
	void SetTickResolutionDirectly(FFrameRate InTickResolution);

	TRange<FFrameNumber> GetPlaybackRange() const { return PlaybackRange.Value; }
	/** Plays Duration frames (of the tick resolution) from Start. */
	void SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty = true);
	void SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty = true);

#if WITH_EDITORONLY_DATA
	bool IsReadOnly() const { return bReadOnly; }
	void SetReadOnly(bool bInReadOnly) { bReadOnly = bInReadOnly; }
#endif

private:
	FMovieSceneBinding* FindBindingMutable(const FGuid& ForGuid);
	void RemoveBinding(const FGuid& Guid);

	UPROPERTY()
	TArray<FMovieSceneSpawnable> Spawnables;

	UPROPERTY()
	TArray<FMovieScenePossessable> Possessables;

	UPROPERTY()
	TArray<FMovieSceneBinding> ObjectBindings;

	UPROPERTY(Instanced)
	TArray<UMovieSceneTrack*> MasterTracks;

	UPROPERTY(Instanced)
	UMovieSceneTrack* CameraCutTrack = nullptr;

	UPROPERTY()
	FMovieSceneFrameRange PlaybackRange;

	UPROPERTY()
	FFrameRate TickResolution;

	UPROPERTY()
	FFrameRate DisplayRate;

#if WITH_EDITORONLY_DATA
	UPROPERTY()
	bool bReadOnly = false;
#endif
};
