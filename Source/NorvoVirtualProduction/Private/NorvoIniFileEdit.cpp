#include "NorvoIniFileEdit.h"

#include "Misc/FileHelper.h"

namespace
{
	/** How the file's text is laid out in bytes. */
	struct FIniLayout
	{
		/** Where the text starts, after any byte-order mark. */
		int32 TextStart = 0;
		/** Bytes per code unit: 1 for 8-bit text, 2 for UTF-16. */
		int32 UnitSize = 1;
		bool bBigEndian = false;
		/** Put before a line's bytes so the engine decodes the line as it decodes the whole file, never guessing anew. */
		TArray<uint8> Mark;
	};

	FIniLayout DetectLayout(const TArray<uint8>& Bytes)
	{
		FIniLayout Layout;
		if (Bytes.Num() >= 2 && ((Bytes[0] == 0xFF && Bytes[1] == 0xFE) || (Bytes[0] == 0xFE && Bytes[1] == 0xFF)))
		{
			Layout.TextStart = 2;
			Layout.UnitSize = 2;
			Layout.bBigEndian = Bytes[0] == 0xFE;
			Layout.Mark = {Bytes[0], Bytes[1]};
			return Layout;
		}
		if (Bytes.Num() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
		{
			Layout.TextStart = 3;
		}
		Layout.Mark = {0xEF, 0xBB, 0xBF};
		return Layout;
	}

	bool IsLineFeed(const TArray<uint8>& Bytes, int32 At, const FIniLayout& Layout)
	{
		if (Layout.UnitSize == 1)
		{
			return Bytes[At] == '\n';
		}
		return Layout.bBigEndian ? (Bytes[At] == 0 && Bytes[At + 1] == '\n') : (Bytes[At] == '\n' && Bytes[At + 1] == 0);
	}

	FString DecodeLine(const TArray<uint8>& Bytes, int32 Start, int32 End, const FIniLayout& Layout)
	{
		TArray<uint8> LineBytes = Layout.Mark;
		LineBytes.Append(Bytes.GetData() + Start, End - Start);
		FString Line;
		FFileHelper::BufferToString(Line, LineBytes.GetData(), LineBytes.Num());
		return Line;
	}

	/** The section a line opens, as the config reader sees it; false for any other line. */
	bool ReadSectionName(const FString& Line, FString& OutSection)
	{
		if (Line.Len() >= 2 && Line[0] == TEXT('[') && Line[Line.Len() - 1] == TEXT(']'))
		{
			OutSection = Line.Mid(1, Line.Len() - 2);
			return true;
		}
		return false;
	}

	/** The key a line sets, as the config reader sees it (an array command before it dropped); false for other lines. */
	bool ReadKey(const FString& Line, FString& OutKey)
	{
		if (Line.IsEmpty() || Line[0] == TEXT(';') || Line[0] == TEXT('#'))
		{
			return false;
		}
		int32 EqualsAt = INDEX_NONE;
		if (!Line.FindChar(TEXT('='), EqualsAt))
		{
			return false;
		}
		OutKey = Line.Left(EqualsAt).TrimStartAndEnd();
		if (OutKey.Len() > 0 && FCString::Strchr(TEXT("+-.!@*"), OutKey[0]) != nullptr)
		{
			OutKey = OutKey.Mid(1).TrimStart();
		}
		return !OutKey.IsEmpty();
	}
}

int32 NorvoIniFileEdit::RemoveKeyLines(TArray<uint8>& Bytes, const FString& Section, const FString& Key)
{
	const FIniLayout Layout = DetectLayout(Bytes);
	// A trailing half code unit is no text: it stays as it is.
	const int32 TextEnd = Layout.TextStart + (Bytes.Num() - Layout.TextStart) / Layout.UnitSize * Layout.UnitSize;

	TArray<uint8> Kept;
	Kept.Reserve(Bytes.Num());
	Kept.Append(Bytes.GetData(), Layout.TextStart);
	bool bInSection = false;
	int32 Removed = 0;
	int32 LineStart = Layout.TextStart;
	while (LineStart < TextEnd)
	{
		int32 LineEnd = LineStart;
		while (LineEnd < TextEnd && !IsLineFeed(Bytes, LineEnd, Layout))
		{
			LineEnd += Layout.UnitSize;
		}
		const int32 NextLine = FMath::Min(LineEnd + Layout.UnitSize, TextEnd);

		const FString Line = DecodeLine(Bytes, LineStart, LineEnd, Layout).TrimStartAndEnd();
		FString Name;
		if (ReadSectionName(Line, Name))
		{
			bInSection = Name.Equals(Section, ESearchCase::IgnoreCase);
		}
		else if (bInSection && ReadKey(Line, Name) && Name.Equals(Key, ESearchCase::IgnoreCase))
		{
			++Removed;
			LineStart = NextLine;
			continue;
		}
		Kept.Append(Bytes.GetData() + LineStart, NextLine - LineStart);
		LineStart = NextLine;
	}
	if (Removed > 0)
	{
		Kept.Append(Bytes.GetData() + TextEnd, Bytes.Num() - TextEnd);
		Bytes = MoveTemp(Kept);
	}
	return Removed;
}
