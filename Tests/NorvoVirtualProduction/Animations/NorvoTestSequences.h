#pragma once

#include "CoreMinimal.h"

class ULevelSequence;

namespace NorvoTestSequences
{
	/** A level sequence asset in memory at /Game/Animations/<Name>.<Name>, one second long. */
	ULevelSequence* MakeSequence(const TCHAR* Name);
	FString PathOf(const TCHAR* Name);
}
