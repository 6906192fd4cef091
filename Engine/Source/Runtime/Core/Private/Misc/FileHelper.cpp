/*
 * Loads files into bytes, text or lines, and saves bytes, strings and line lists. Loading goes
 * LoadFileToArray, then BufferToString, which picks a decoding from the byte-order mark, then line
 * splitting with an optional filter. Saving goes through Encode, which chooses the encoding and
 * mark, then WriteBytes, which opens, fills, closes and deletes a writer from the caller's
 * IFileManager. Reads always use IFileManager::Get(), while writes use only the passed manager, so
 * a null manager makes a save fail.
 */
#include "Misc/FileHelper.h"
#include "Logging/LogMacros.h"
#include "Misc/UnicodeText.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

namespace UE4FileHelper_Private
{
	// Returns false for a null manager, a null or empty filename, or a writer that cannot be
	// created. Otherwise the result is what Close reports, so an error that only shows at close
	// still counts. The byte count is int64, so the TArray64 overload can pass sizes beyond 2^31.
	bool WriteBytes(const uint8* Bytes, int64 Count, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
	{
		if (!FileManager || !Filename || !*Filename)
		{
			return false;
		}
		FArchive* Writer = FileManager->CreateFileWriter(Filename, WriteFlags);
		if (!Writer)
		{
			return false;
		}
		Writer->Serialize((void*)Bytes, Count);
		const bool bOk = Writer->Close();
		delete Writer;
		return bOk;
	}

	/** Text encoded for a file, byte-order mark included. */
	TArray<uint8> Encode(const TCHAR* Text, int32 Len, FFileHelper::EEncodingOptions EncodingOptions)
	{
		using EEncodingOptions = FFileHelper::EEncodingOptions;
		// AutoDetect writes ANSI when IsPureAnsi accepts the text, and UTF-16 otherwise.
		if (EncodingOptions == EEncodingOptions::AutoDetect)
		{
			EncodingOptions = UE4UnicodeText::IsPureAnsi(Text, Len) ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
		}

		TArray<uint8> Bytes;
		switch (EncodingOptions)
		{
		// UTF-16 little-endian: FF FE, then two bytes per character with the low byte first, so
		// 'A' (0x41) becomes 41 00.
		case EEncodingOptions::ForceUnicode:
			Bytes.Reserve(2 + Len * 2);
			Bytes.Add(0xFF);
			Bytes.Add(0xFE);
			for (int32 Index = 0; Index < Len; ++Index)
			{
				Bytes.Add((uint8)(Text[Index] & 0xFF));
				Bytes.Add((uint8)(Text[Index] >> 8));
			}
			break;
		case EEncodingOptions::ForceUTF8:
		case EEncodingOptions::ForceUTF8WithoutBOM:
		{
			// ForceUTF8 prefixes EF BB BF; ForceUTF8WithoutBOM writes the same UTF-8 bytes with no
			// prefix.
			if (EncodingOptions == EEncodingOptions::ForceUTF8)
			{
				Bytes.Add(0xEF);
				Bytes.Add(0xBB);
				Bytes.Add(0xBF);
			}
			const std::string Utf8 = UE4UnicodeText::ToUtf8(Text, Len);
			Bytes.Append((const uint8*)Utf8.data(), (int32)Utf8.size());
			break;
		}
		// ANSI and any other option: each character above 0x7F is written as '?', so 'é' (0xE9)
		// becomes 0x3F.
		default:
			Bytes.Reserve(Len);
			for (int32 Index = 0; Index < Len; ++Index)
			{
				Bytes.Add((uint32)Text[Index] <= 0x7F ? (uint8)Text[Index] : (uint8)'?');
			}
			break;
		}
		return Bytes;
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	// Emptied first, so every failure path leaves Result empty.
	Result.Empty();
	TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, Flags));
	if (!Reader)
	{
		// FILEREAD_Silent suppresses only this open-failure warning; the size error below is
		// logged regardless.
		if (!(Flags & FILEREAD_Silent))
		{
			UE_LOG(LogCore, Warning, TEXT("Failed to read file '%s' error."), Filename);
		}
		return false;
	}
	const int64 TotalSize = Reader->TotalSize();
	// TArray<uint8> holds at most INT32_MAX elements, so larger files are refused rather than
	// truncated.
	if (TotalSize < 0 || TotalSize > INT32_MAX)
	{
		UE_LOG(LogCore, Error, TEXT("File '%s' is too large to load into an array (%lld bytes)"), Filename, TotalSize);
		return false;
	}
	Result.SetNumUninitialized((int32)TotalSize);
	Reader->Serialize(Result.GetData(), TotalSize);
	// A failed Close discards the bytes already read.
	if (!Reader->Close())
	{
		Result.Empty();
		return false;
	}
	return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	// The marks are tested in order: FF FE is little-endian UTF-16, FE FF is big-endian, and EF BB
	// BF is UTF-8 with the mark stripped. Anything else, ANSI included, is decoded as UTF-8. When
	// Size is 0, no byte is read before falling through to FromUtf8.
	if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
	{
		Result = UE4UnicodeText::FromUtf16(Buffer + 2, Size - 2, false);
	}
	else if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
	{
		Result = UE4UnicodeText::FromUtf16(Buffer + 2, Size - 2, true);
	}
	else if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
	{
		Result = UE4UnicodeText::FromUtf8(Buffer + 3, Size - 3);
	}
	else
	{
		Result = UE4UnicodeText::FromUtf8(Buffer, Size);
	}
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	TArray<uint8> Bytes;
	// Forces FILEREAD_Silent, so a missing file just returns false with no warning.
	if (!LoadFileToArray(Bytes, Filename, ReadFlags | FILEREAD_Silent))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	return LoadFileToStringArrayWithPredicate(Result, Filename, [](const FString&) { return true; });
}

bool FFileHelper::LoadFileToStringArrayWithPredicate(TArray<FString>& Result, const TCHAR* Filename, TFunctionRef<bool(const FString&)> Predicate)
{
	Result.Empty();
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}

	// Splits on "\r\n", "\n" or a lone "\r". For example, "a\r\nb\n\nc" yields "a", "b", "" and
	// "c". A final line end does not add an empty last line, because the loop stops at the
	// terminator.
	const TCHAR* Cursor = *Text;
	while (*Cursor)
	{
		const TCHAR* LineStart = Cursor;
		while (*Cursor && *Cursor != TEXT('\n') && *Cursor != TEXT('\r'))
		{
			++Cursor;
		}
		FString Line(int32(Cursor - LineStart), LineStart);
		if (*Cursor == TEXT('\r'))
		{
			++Cursor;
		}
		if (*Cursor == TEXT('\n'))
		{
			++Cursor;
		}
		// The predicate sees each line after its line end is removed; rejected lines are dropped,
		// not counted.
		if (Predicate(Line))
		{
			Result.Add(MoveTemp(Line));
		}
	}
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	return UE4FileHelper_Private::WriteBytes(Array.GetData(), Array.Num(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveArrayToFile(const TArray64<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	return UE4FileHelper_Private::WriteBytes(Array.GetData(), Array.Num(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	const TArray<uint8> Bytes = UE4FileHelper_Private::Encode(*String, String.Len(), EncodingOptions);
	return UE4FileHelper_Private::WriteBytes(Bytes.GetData(), Bytes.Num(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	// Every line, the last included, is followed by LINE_TERMINATOR. An empty array still calls
	// SaveStringToFile with an empty string.
	FString Joined;
	for (const FString& Line : Lines)
	{
		Joined += Line;
		Joined += LINE_TERMINATOR;
	}
	return SaveStringToFile(Joined, Filename, EncodingOptions, FileManager, WriteFlags);
}
