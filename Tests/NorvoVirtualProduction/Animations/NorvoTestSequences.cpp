/*
 * Builds one-second level sequence assets in memory under /Game/Animations and returns the object
 * path for a given name.
 */
#include "NorvoTestSequences.h"

#include "LevelSequence.h"
#include "MovieScene.h"
#include "UObject/Package.h"

namespace NorvoTestSequences
{
	FString PathOf(const TCHAR* Name)
	{
		return FString::Printf(TEXT("/Game/Animations/%s.%s"), Name, Name);
	}

	ULevelSequence* MakeSequence(const TCHAR* Name)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/Animations/%s"), Name));
		// RF_Standalone keeps the asset alive with no references, and RF_Public lets it be found
		// by path.
		ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, Name, RF_Public | RF_Standalone);
		Sequence->Initialize();
		const FFrameRate TickResolution = Sequence->GetMovieScene()->GetTickResolution();
		// Ticks per second divided out: a 24000/1 resolution makes the range end at tick 24000,
		// which is one second.
		Sequence->GetMovieScene()->SetPlaybackRange(FFrameNumber(0), (int32)(TickResolution.Numerator / TickResolution.Denominator));
		return Sequence;
	}
}
