/*
 * Converts an animation to and from a saveable form that names its level sequence by path, so the
 * sequence is loaded again on reading.
 */
#include "Animations/NorvoAnimation.h"

#include "LevelSequence.h"

FNorvoAnimationSaveable FNorvoAnimationSaveable::FromAnimation(const FNorvoAnimation& Animation)
{
	FNorvoAnimationSaveable Saveable;
	// Without a sequence, every field keeps its default, so the record reads back as an empty
	// animation.
	if (Animation.LevelSequence)
	{
		Saveable.Key = Animation.Key;
		Saveable.LevelSequencePath = Animation.LevelSequence->GetPathName();
		Saveable.Loop = Animation.Loop;
		Saveable.Active = Animation.Active;
		Saveable.Status = Animation.Status;
	}
	return Saveable;
}

FNorvoAnimation FNorvoAnimationSaveable::ToAnimation() const
{
	FNorvoAnimation Animation;
	Animation.Key = Key;
	// An empty path skips the lookup and gives null.
	Animation.LevelSequence = LevelSequencePath.IsEmpty() ? nullptr : LoadObject<ULevelSequence>(nullptr, *LevelSequencePath);
	Animation.Loop = Loop;
	Animation.Active = Active;
	Animation.Status = Status;
	return Animation;
}
