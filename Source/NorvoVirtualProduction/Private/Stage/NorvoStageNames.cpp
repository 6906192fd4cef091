#include "Stage/NorvoStageNames.h"

namespace
{
	bool IsDigit(TCHAR Character)
	{
		return Character >= TEXT('0') && Character <= TEXT('9');
	}

	bool IsSpace(TCHAR Character)
	{
		return Character == TEXT(' ') || (Character >= TEXT('\t') && Character <= TEXT('\r'));
	}

	/** Digits (no leading zeros) of the magnitude plus one. */
	FString AddOne(FString Digits)
	{
		for (int32 Index = Digits.Len() - 1; Index >= 0; --Index)
		{
			if (Digits[Index] != TEXT('9'))
			{
				Digits[Index] = Digits[Index] + 1;
				return Digits;
			}
			Digits[Index] = TEXT('0');
		}
		return FString(TEXT("1")) + Digits;
	}
}

const TCHAR* const NorvoStageNames::DefaultName = TEXT("Stage");

FString NorvoStageNames::IncrementLeadingInteger(const FString& Text)
{
	int32 Index = 0;
	while (Index < Text.Len() && IsSpace(Text[Index]))
	{
		++Index;
	}
	// Taken from after the last "-", the text has no minus sign of its own; a plus sign is read past, as atoi does.
	if (Index < Text.Len() && Text[Index] == TEXT('+'))
	{
		++Index;
	}
	const int32 DigitsStart = Index;
	while (Index < Text.Len() && IsDigit(Text[Index]))
	{
		++Index;
	}
	// Counted on the digits themselves: a run longer than an integer holds, or the largest one, never wraps.
	FString Digits = Text.Mid(DigitsStart, Index - DigitsStart);
	int32 First = 0;
	while (First < Digits.Len() - 1 && Digits[First] == TEXT('0'))
	{
		++First;
	}
	Digits = Digits.Mid(First);
	if (Digits.IsEmpty())
	{
		return TEXT("1");
	}
	return AddOne(Digits);
}

FString NorvoStageNames::NextDefaultName(const FString* LastName)
{
	if (!LastName || LastName->Equals(TEXT("Zero"), ESearchCase::IgnoreCase))
	{
		return DefaultName;
	}
	int32 Dash = INDEX_NONE;
	if (LastName->FindLastChar(TEXT('-'), Dash))
	{
		return LastName->Left(Dash) + TEXT("-") + IncrementLeadingInteger(LastName->Mid(Dash + 1));
	}
	return *LastName + TEXT("-1");
}
