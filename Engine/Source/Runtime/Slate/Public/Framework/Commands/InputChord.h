#pragma once

#include "CoreMinimal.h"

/**
 * A key with the modifiers held with it. The default chord has no key: a command made with it has no shortcut.
 * The stand-in has no key table, so the key is kept by its name.
 */
struct SLATE_API FInputChord
{
	FInputChord() = default;
	explicit FInputChord(const FName InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
		: Key(InKey)
		, bShift(bInShift)
		, bCtrl(bInCtrl)
		, bAlt(bInAlt)
		, bCmd(bInCmd)
	{
	}

	/** True when the chord names a key. */
	bool IsValidChord() const { return !Key.IsNone(); }
	bool NeedsShift() const { return bShift; }
	bool NeedsControl() const { return bCtrl; }
	bool NeedsAlt() const { return bAlt; }
	bool NeedsCommand() const { return bCmd; }

	bool operator==(const FInputChord& Other) const { return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd; }
	bool operator!=(const FInputChord& Other) const { return !(*this == Other); }

	FName Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;
};
