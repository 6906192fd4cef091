#pragma once

#include "CoreMinimal.h"

/** Texts crossing to and from the maker's library, which speaks 7-bit ASCII: anything else becomes "?". */
namespace NorvoLibraryTexts
{
	/** Zero-terminated 8-bit text for the library. */
	inline TArray<ANSICHAR> Narrow(const FString& Text)
	{
		TArray<ANSICHAR> Narrowed;
		Narrowed.Reserve(Text.Len() + 1);
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			Narrowed.Add((uint32)Char < 128 ? (ANSICHAR)Char : '?');
		}
		Narrowed.Add('\0');
		return Narrowed;
	}

	/** A library text as an engine string; a null text is empty. */
	inline FString Widen(const char* Text)
	{
		FString Widened;
		for (const char* Char = Text; Char && *Char; ++Char)
		{
			const unsigned char Byte = (unsigned char)*Char;
			Widened.AppendChar(Byte < 128 ? (TCHAR)Byte : TEXT('?'));
		}
		return Widened;
	}

	/** Overwrites a secret's characters before its memory is given back. */
	inline void Wipe(TArray<ANSICHAR>& Secret)
	{
		volatile ANSICHAR* Chars = Secret.GetData();
		for (int32 Index = 0; Index < Secret.Num(); ++Index)
		{
			Chars[Index] = '\0';
		}
		Secret.Empty();
	}

	inline void Wipe(FString& Secret)
	{
		for (int32 Index = 0; Index < Secret.Len(); ++Index)
		{
			*(volatile TCHAR*)&Secret[Index] = TEXT('\0');
		}
		Secret.Empty();
	}
}
