#pragma once

#include "CoreMinimal.h"
#include "MovieSceneChannel.generated.h"

/** The base of every channel of keyed values that a section exposes through its channel proxy. */
USTRUCT()
struct MOVIESCENE_API FMovieSceneChannel
{
	GENERATED_BODY()

};
