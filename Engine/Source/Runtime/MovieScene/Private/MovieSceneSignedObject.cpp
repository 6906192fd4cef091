#include "MovieSceneSignedObject.h"

void UMovieSceneSignedObject::MarkAsChanged()
{
	Signature = FGuid::NewGuid();
	// What holds this part changed with it: the track of a section, the movie scene of a track.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UMovieSceneSignedObject* SignedOuter = Cast<UMovieSceneSignedObject>(Outer))
		{
			SignedOuter->MarkAsChanged();
			return;
		}
	}
	MarkPackageDirty();
}

bool UMovieSceneSignedObject::Modify(bool bAlwaysMarkDirty)
{
	const bool bModified = Super::Modify(bAlwaysMarkDirty);
	if (bAlwaysMarkDirty)
	{
		MarkAsChanged();
	}
	return bModified;
}
