/*
 * Writes names, bools and strings to an FArchive or reads them back, choosing the direction from
 * IsLoading and IsSaving. A name travels as its text. A bool travels as a 32-bit word. A string
 * travels as a signed count followed by its characters: the count includes a terminating zero, and
 * a negative count marks two-byte characters.
 */
#include "Serialization/Archive.h"
#include "UObject/NameTypes.h"
#include "Misc/UnicodeText.h"

FArchive& FArchive::operator<<(FName& Value)
{
	// When saving, the text is the name's spelling; when loading it starts empty and the string
	// operator below fills it.
	FString Text = IsSaving() ? Value.ToString() : FString();
	*this << Text;
	if (IsLoading())
	{
		Value = FName(*Text);
	}
	return *this;
}

FArchive& operator<<(FArchive& Ar, bool& Value)
{
	uint32 Word = Value ? 1 : 0;
	Ar << Word;
	if (Ar.IsLoading())
	{
		// Only 0 and 1 are valid words; any other value flags the archive, and Value still ends up
		// true.
		if (Word > 1)
		{
			Ar.SetError();
		}
		Value = Word != 0;
	}
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FString& Value)
{
	if (Ar.IsLoading())
	{
		int32 SaveNum = 0;
		Ar << SaveNum;
		const bool bWide = SaveNum < 0;
		// Count is in characters, so a wide count of -5 stands for 5 UTF-16 units, which is 10
		// bytes.
		const int64 Count = bWide ? -(int64)SaveNum : (int64)SaveNum;
		// A count larger than what is left cannot be a string of this archive: refuse rather than allocate.
		const int64 Remaining = Ar.TotalSize() >= 0 && Ar.Tell() >= 0 ? Ar.TotalSize() - Ar.Tell() : INT32_MAX;
		// Wide counts are checked in bytes (Count * 2); when the size or position is unknown
		// (negative), only the fixed 64M-character ceiling limits the read.
		if (Ar.IsError() || (bWide ? Count * 2 : Count) > Remaining || Count > 64 * 1024 * 1024)
		{
			Ar.SetError();
			Value.Empty();
			return Ar;
		}
		Value.Empty();
		if (bWide)
		{
			TArray<uint8> Bytes;
			Bytes.SetNumUninitialized((int32)(Count * 2));
			Ar.Serialize(Bytes.GetData(), Bytes.Num());
			Value = UE4UnicodeText::FromUtf16(Bytes.GetData(), Bytes.Num(), false);
		}
		else
		{
			TArray<uint8> Bytes;
			Bytes.SetNumUninitialized((int32)Count);
			Ar.Serialize(Bytes.GetData(), Bytes.Num());
			// Zero bytes, including the saved terminator, are dropped rather than ending the
			// string.
			for (uint8 Byte : Bytes)
			{
				if (Byte != 0)
				{
					Value.AppendChar((TCHAR)Byte);
				}
			}
		}
		return Ar;
	}

	const int32 Len = Value.Len();
	if (Len == 0)
	{
		int32 SaveNum = 0;
		Ar << SaveNum;
		return Ar;
	}
	const bool bWide = !UE4UnicodeText::IsPureAnsi(*Value, Len);
	// "abc" saves as 4 followed by 'a', 'b', 'c', 0; a 3-character wide string saves -4 and then 8
	// bytes.
	int32 SaveNum = bWide ? -(Len + 1) : Len + 1;
	Ar << SaveNum;
	for (int32 Index = 0; Index <= Len; ++Index)
	{
		const TCHAR Character = Index < Len ? Value[Index] : 0;
		if (bWide)
		{
			// Low byte first, high byte second.
			uint8 Bytes[2] = {(uint8)(Character & 0xFF), (uint8)(Character >> 8)};
			Ar.Serialize(Bytes, 2);
		}
		else
		{
			uint8 Byte = (uint8)Character;
			Ar.Serialize(&Byte, 1);
		}
	}
	return Ar;
}
