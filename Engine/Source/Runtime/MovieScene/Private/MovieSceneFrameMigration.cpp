/*
 * Writes and reads the text form of a frame range. Export emits the lower bracket, the lower value
 * or -inf, a semicolon, the upper value or +inf, and the upper bracket. Import parses that same
 * form with small cursor helpers that advance a shared cursor by reference, so each step starts
 * where the previous one stopped. Import sets the range and moves the caller's buffer only when
 * every piece was read; on failure both stay untouched.
 */
#include "MovieSceneFrameMigration.h"

namespace
{
	void SkipBlanks(const TCHAR*& Cursor)
	{
		while (*Cursor && FChar::IsWhitespace(*Cursor))
		{
			++Cursor;
		}
	}

	bool ReadInteger(const TCHAR*& Cursor, int32& OutValue)
	{
		SkipBlanks(Cursor);
		const TCHAR* Start = Cursor;
		if (*Cursor == TEXT('-') || *Cursor == TEXT('+'))
		{
			++Cursor;
		}
		const TCHAR* Digits = Cursor;
		while (FChar::IsDigit(*Cursor))
		{
			++Cursor;
		}
		// Rejects a sign with no digits and any run longer than ten digits, so Atoi64 never sees a
		// number that could overflow int64. For example, "+" alone and "12345678901" both fail
		// here.
		if (Cursor == Digits || Cursor - Digits > 10)
		{
			return false;
		}
		// Parses from Start so the sign is included. The int64 result lets 2147483648 be caught by
		// the range check below instead of wrapping.
		const int64 Value = FCString::Atoi64(*FString((int32)(Cursor - Start), Start));
		if (Value < MIN_int32 || Value > MAX_int32)
		{
			return false;
		}
		OutValue = (int32)Value;
		return true;
	}

	/** A bound's value, or the open marker ("-inf" below, "+inf" above). */
	bool ReadBoundValue(const TCHAR*& Cursor, const TCHAR* OpenMarker, bool& bOutOpen, int32& OutValue)
	{
		SkipBlanks(Cursor);
		const int32 MarkerLength = FCString::Strlen(OpenMarker);
		// Compares case-insensitively, so "-INF" also marks an open bound. An open bound leaves
		// OutValue unset.
		if (FCString::Strnicmp(Cursor, OpenMarker, MarkerLength) == 0)
		{
			Cursor += MarkerLength;
			bOutOpen = true;
			return true;
		}
		bOutOpen = false;
		return ReadInteger(Cursor, OutValue);
	}
}

bool FMovieSceneFrameRange::ExportTextItem(FString& ValueStr, const FMovieSceneFrameRange& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	const TRangeBound<FFrameNumber> Lower = Value.GetLowerBound();
	const TRangeBound<FFrameNumber> Upper = Value.GetUpperBound();
	ValueStr += Lower.IsInclusive() ? TEXT("[") : TEXT("]");
	ValueStr += Lower.IsOpen() ? FString(TEXT("-inf")) : FString::FromInt(Lower.GetValue().Value);
	ValueStr += TEXT(";");
	ValueStr += Upper.IsOpen() ? FString(TEXT("+inf")) : FString::FromInt(Upper.GetValue().Value);
	ValueStr += Upper.IsInclusive() ? TEXT("]") : TEXT("[");
	return true;
}

bool FMovieSceneFrameRange::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	const TCHAR* Cursor = Buffer;
	SkipBlanks(Cursor);
	bool bLowerOpen = false;
	bool bUpperOpen = false;
	int32 LowerValue = 0;
	int32 UpperValue = 0;
	const TCHAR LowerBracket = *Cursor;
	bool bRead = (LowerBracket == TEXT('[') || LowerBracket == TEXT(']'));
	if (bRead)
	{
		++Cursor;
		bRead = ReadBoundValue(Cursor, TEXT("-inf"), bLowerOpen, LowerValue);
	}
	SkipBlanks(Cursor);
	// Each check keeps bRead false once any earlier step has failed, so one error report covers
	// every malformed part.
	bRead = bRead && *Cursor == TEXT(';');
	if (bRead)
	{
		++Cursor;
		bRead = ReadBoundValue(Cursor, TEXT("+inf"), bUpperOpen, UpperValue);
	}
	SkipBlanks(Cursor);
	const TCHAR UpperBracket = *Cursor;
	bRead = bRead && (UpperBracket == TEXT('[') || UpperBracket == TEXT(']'));
	if (!bRead)
	{
		if (ErrorText)
		{
			ErrorText->Logf(TEXT("'%s' is not a frame range such as [0;250["), Buffer);
		}
		return false;
	}
	++Cursor;
	// An open bound ignores its bracket. Otherwise "[" on the left means inclusive, so "]0;250]"
	// gives an exclusive 0 and an inclusive 250.
	const TRangeBound<FFrameNumber> Lower = bLowerOpen ? TRangeBound<FFrameNumber>::Open() : LowerBracket == TEXT('[') ? TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(LowerValue)) : TRangeBound<FFrameNumber>::Exclusive(FFrameNumber(LowerValue));
	const TRangeBound<FFrameNumber> Upper = bUpperOpen ? TRangeBound<FFrameNumber>::Open() : UpperBracket == TEXT(']') ? TRangeBound<FFrameNumber>::Inclusive(FFrameNumber(UpperValue)) : TRangeBound<FFrameNumber>::Exclusive(FFrameNumber(UpperValue));
	Value = TRange<FFrameNumber>(Lower, Upper);
	Buffer = Cursor;
	return true;
}
