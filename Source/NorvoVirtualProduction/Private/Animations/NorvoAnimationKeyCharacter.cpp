#include "Animations/NorvoAnimationKeyCharacter.h"

namespace
{
	/** The engine's names of the digit keys above the letters, by digit. */
	const TCHAR* const DigitKeyNames[] = {
		TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};

	bool IsAsciiLetter(TCHAR Character)
	{
		return (Character >= TEXT('A') && Character <= TEXT('Z')) || (Character >= TEXT('a') && Character <= TEXT('z'));
	}
}

bool FNorvoAnimationKeyCharacter::ToCharacter(const FString& Key, char& OutCharacter)
{
	if (Key.Len() == 1 && IsAsciiLetter(Key[0]))
	{
		OutCharacter = (char)FChar::ToUpper(Key[0]);
		return true;
	}
	for (int32 Digit = 0; Digit < (int32)UE_ARRAY_COUNT(DigitKeyNames); ++Digit)
	{
		if (Key.Equals(DigitKeyNames[Digit], ESearchCase::IgnoreCase))
		{
			OutCharacter = (char)('0' + Digit);
			return true;
		}
	}
	return false;
}

FString FNorvoAnimationKeyCharacter::ToKey(char Character)
{
	const TCHAR Received = (TCHAR)(uint8)Character;
	if (IsAsciiLetter(Received))
	{
		return FString::Chr(FChar::ToUpper(Received));
	}
	if (Received >= TEXT('0') && Received <= TEXT('9'))
	{
		return DigitKeyNames[Received - TEXT('0')];
	}
	return FString::Printf(TEXT("%c"), Received);
}
