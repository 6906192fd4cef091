#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSequenceID.h"
#include "MovieSceneObjectBindingID.generated.h"

/** Where a binding id is resolved from: the sequence that holds it, or the root of the hierarchy. */
UENUM()
enum class EMovieSceneObjectBindingSpace : uint8
{
	Local,
	Root,
	Unused,
};

namespace UE
{
	namespace MovieScene
	{
		/** A binding of a sequence, named from the sequence that refers to it (ParentIndex levels up, then SequenceID down). */
		struct FRelativeObjectBindingID
		{
			FRelativeObjectBindingID() = default;
			explicit FRelativeObjectBindingID(const FGuid& InGuid)
				: Guid(InGuid)
				, SequenceID(MovieSceneSequenceID::Root)
			{
			}
			FRelativeObjectBindingID(const FGuid& InGuid, FMovieSceneSequenceID InSequenceID)
				: Guid(InGuid)
				, SequenceID(InSequenceID)
			{
			}
			FRelativeObjectBindingID(const FGuid& InGuid, FMovieSceneSequenceID InSequenceID, int32 InParentIndex)
				: Guid(InGuid)
				, SequenceID(InSequenceID)
				, ParentIndex(InParentIndex)
			{
			}

			FGuid Guid;
			FMovieSceneSequenceID SequenceID = MovieSceneSequenceID::Root;
			int32 ParentIndex = 0;
		};

		/** A binding of a sequence, named from the root of the hierarchy. */
		struct FFixedObjectBindingID
		{
			FFixedObjectBindingID() = default;
			FFixedObjectBindingID(const FGuid& InGuid, FMovieSceneSequenceID InSequenceID)
				: Guid(InGuid)
				, SequenceID(InSequenceID)
			{
			}

			friend bool operator==(const FFixedObjectBindingID& A, const FFixedObjectBindingID& B) { return A.Guid == B.Guid && A.SequenceID == B.SequenceID; }
			friend bool operator!=(const FFixedObjectBindingID& A, const FFixedObjectBindingID& B) { return !(A == B); }

			FGuid Guid;
			FMovieSceneSequenceID SequenceID = MovieSceneSequenceID::Root;
		};
	}
}

/**
 * Names an object binding of a sequence from a section (a camera cut names its camera this way): the binding's guid
 * and the sequence it lives in, relative to the section's sequence or fixed from the root.
 */
USTRUCT(BlueprintType)
struct MOVIESCENE_API FMovieSceneObjectBindingID
{
	GENERATED_BODY()

	/** ResolveParentIndex of an id fixed from the root sequence. */
	static constexpr int32 FixedRootSequenceParentIndex = -65536;

	FMovieSceneObjectBindingID()
		: SequenceID(0)
		, ResolveParentIndex(FixedRootSequenceParentIndex)
	{
	}

	FMovieSceneObjectBindingID(const UE::MovieScene::FRelativeObjectBindingID& InID)
		: Guid(InID.Guid)
		, SequenceID((int32)InID.SequenceID.GetInternalValue())
		, ResolveParentIndex(InID.ParentIndex)
	{
	}

	FMovieSceneObjectBindingID(const UE::MovieScene::FFixedObjectBindingID& InID)
		: Guid(InID.Guid)
		, SequenceID((int32)InID.SequenceID.GetInternalValue())
		, ResolveParentIndex(FixedRootSequenceParentIndex)
	{
	}

	FMovieSceneObjectBindingID(const FGuid& InGuid, FMovieSceneSequenceID InSequenceID, EMovieSceneObjectBindingSpace InSpace = EMovieSceneObjectBindingSpace::Local)
		: Guid(InGuid)
		, SequenceID((int32)InSequenceID.GetInternalValue())
		, ResolveParentIndex(InSpace == EMovieSceneObjectBindingSpace::Root ? FixedRootSequenceParentIndex : 0)
	{
	}

	/** An id naming a binding (its guid is set). */
	bool IsValid() const { return Guid.IsValid(); }
	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	FMovieSceneSequenceID GetRelativeSequenceID() const { return FMovieSceneSequenceID((uint32)SequenceID); }
	bool IsFixedBinding() const { return ResolveParentIndex == FixedRootSequenceParentIndex; }
	UE::MovieScene::FFixedObjectBindingID ReinterpretAsFixed() const { return UE::MovieScene::FFixedObjectBindingID(Guid, GetRelativeSequenceID()); }

	friend bool operator==(const FMovieSceneObjectBindingID& A, const FMovieSceneObjectBindingID& B)
	{
		return A.Guid == B.Guid && A.SequenceID == B.SequenceID && A.ResolveParentIndex == B.ResolveParentIndex;
	}
	friend bool operator!=(const FMovieSceneObjectBindingID& A, const FMovieSceneObjectBindingID& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FMovieSceneObjectBindingID& In) { return HashCombine(GetTypeHash(In.Guid), (uint32)In.SequenceID); }

private:
	UPROPERTY()
	FGuid Guid;

	UPROPERTY()
	int32 SequenceID;

	UPROPERTY()
	int32 ResolveParentIndex;
};
