#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSequenceID.generated.h"

/** Names one sequence inside a hierarchy of sub-sequences; the root sequence is 0. */
USTRUCT()
struct FMovieSceneSequenceID
{
	GENERATED_BODY()

	FMovieSceneSequenceID()
		: Value(-1)
	{
	}

	explicit FMovieSceneSequenceID(uint32 InValue)
		: Value(InValue)
	{
	}

	uint32 GetInternalValue() const { return Value; }

	friend bool operator==(FMovieSceneSequenceID A, FMovieSceneSequenceID B) { return A.Value == B.Value; }
	friend bool operator!=(FMovieSceneSequenceID A, FMovieSceneSequenceID B) { return A.Value != B.Value; }
	friend bool operator<(FMovieSceneSequenceID A, FMovieSceneSequenceID B) { return A.Value < B.Value; }
	friend uint32 GetTypeHash(FMovieSceneSequenceID In) { return In.Value; }

private:
	UPROPERTY()
	uint32 Value;
};

namespace MovieSceneSequenceID
{
	static const FMovieSceneSequenceID Invalid(-1);
	static const FMovieSceneSequenceID Root(0U);
}
