#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "NorvoIniFileEdit.h"

// Any bytes as the project's DefaultGame.ini, from which the token's lines are removed. Only whole lines go: with
// nothing removed the bytes stay as they were, an 8-bit file keeps every other line in its order, and a second
// removal finds nothing left to remove.

namespace
{
	const TCHAR* Section = TEXT("/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings");
	const TCHAR* Key = TEXT("AuthenticationToken");

	/** Splits after each line feed; the last line may lack one. */
	TArray<TArray<uint8>> Lines(const TArray<uint8>& Bytes)
	{
		TArray<TArray<uint8>> Result;
		TArray<uint8> Line;
		for (const uint8 Byte : Bytes)
		{
			Line.Add(Byte);
			if (Byte == '\n')
			{
				Result.Add(MoveTemp(Line));
				Line.Reset();
			}
		}
		if (Line.Num() > 0)
		{
			Result.Add(MoveTemp(Line));
		}
		return Result;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const TArray<uint8> Original(Data, (int32)Size);
	TArray<uint8> Edited = Original;
	const int32 Removed = NorvoIniFileEdit::RemoveKeyLines(Edited, Section, Key);
	NorvoFuzz::Check(Removed >= 0, TEXT("a negative count of removed lines"));
	if (Removed == 0)
	{
		NorvoFuzz::Check(Edited == Original, TEXT("the file changed though no line was removed"));
		return 0;
	}
	NorvoFuzz::Check(Edited.Num() < Original.Num(), TEXT("lines were removed but the file did not shrink"));

	const bool bUtf16 = Size >= 2 && ((Data[0] == 0xFF && Data[1] == 0xFE) || (Data[0] == 0xFE && Data[1] == 0xFF));
	if (!bUtf16)
	{
		const TArray<TArray<uint8>> Before = Lines(Original);
		const TArray<TArray<uint8>> After = Lines(Edited);
		int32 Next = 0;
		for (const TArray<uint8>& Line : Before)
		{
			if (Next < After.Num() && After[Next] == Line)
			{
				++Next;
			}
		}
		NorvoFuzz::Check(Next == After.Num(), TEXT("the edited file is not the original's lines with some left out"));
		NorvoFuzz::Check(Before.Num() - After.Num() == Removed, TEXT("the count of removed lines is not what went"));
	}

	TArray<uint8> Again = Edited;
	NorvoFuzz::Check(NorvoIniFileEdit::RemoveKeyLines(Again, Section, Key) == 0 && Again == Edited, TEXT("a second removal still found the key"));
	return 0;
}
