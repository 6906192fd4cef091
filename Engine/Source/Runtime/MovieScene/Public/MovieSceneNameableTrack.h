/*
 * Lets a track carry a user-set display name. When none is set, it falls back to
 * GetDefaultDisplayName, which is empty unless a subclass overrides it.
 */
#pragma once

#include "CoreMinimal.h"
#include "MovieSceneTrack.h"
#include "MovieSceneNameableTrack.generated.h"

/** A track whose name the user may set. */
UCLASS(Abstract)
class MOVIESCENE_API UMovieSceneNameableTrack : public UMovieSceneTrack
{
	GENERATED_BODY()

public:
#if WITH_EDITORONLY_DATA
	FText GetDisplayName() const override;
	virtual void SetDisplayName(const FText& NewDisplayName);
	virtual FText GetDefaultDisplayName() const { return FText::GetEmpty(); }

private:
	UPROPERTY()
	FText DisplayName;
#endif
};
