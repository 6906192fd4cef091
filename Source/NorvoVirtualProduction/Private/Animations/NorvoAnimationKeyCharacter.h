#pragma once

#include "CoreMinimal.h"

/**
 * How an animation key travels to the other engines: the multi-engine server's trigger carries one character. Letter
 * keys ("A" to "Z") go as their letter and digit keys ("Zero" to "Nine") as their digit; each engine reads the
 * character back as the same key.
 */
struct NORVOVIRTUALPRODUCTION_API FNorvoAnimationKeyCharacter
{
	/** The character that stands for Key; false when the key has none (it cannot be sent). */
	static bool ToCharacter(const FString& Key, char& OutCharacter);

	/** The key a received character stands for: its letter or digit key, or any other character as a key of its own. */
	static FString ToKey(char Character);
};
