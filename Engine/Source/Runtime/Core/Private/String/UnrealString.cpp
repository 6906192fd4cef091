#include "Containers/UnrealString.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

FString::FString(const TCHAR* Str)
{
	if (Str && *Str)
	{
		Append(Str, FCString::Strlen(Str));
	}
}

FString::FString(int32 InCount, const TCHAR* InSrc)
{
	if (InSrc && InCount > 0)
	{
		Append(InSrc, InCount);
	}
}

FString::FString(const ANSICHAR* Str)
	: FString(Str ? (int32)std::char_traits<char>::length(Str) : 0, Str)
{
}

FString::FString(int32 InCount, const ANSICHAR* InSrc)
{
	if (InSrc && InCount > 0)
	{
		Data.Reserve(InCount + 1);
		for (int32 i = 0; i < InCount; ++i)
		{
			Data.Add((TCHAR)(uint8)InSrc[i]);
		}
		Data.Add(0);
	}
}

FString& FString::operator=(const TCHAR* Str)
{
	if (Str >= Data.GetData() && Str < Data.GetData() + Data.Num())
	{
		return *this = FString(Str);
	}
	Data.Reset();
	if (Str && *Str)
	{
		Append(Str, FCString::Strlen(Str));
	}
	return *this;
}

void FString::Empty(int32 Slack)
{
	Data.Empty(Slack ? Slack + 1 : 0);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0);
}

void FString::Reserve(int32 CharacterCount)
{
	Data.Reserve(CharacterCount + 1);
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	if (!Text || Count <= 0)
	{
		return *this;
	}
	// Appending part of itself: copy first.
	if (Text >= Data.GetData() && Text < Data.GetData() + Data.Num())
	{
		const FString Copy(Count, Text);
		return Append(*Copy, Count);
	}
	// Written over the terminator in one copy: JSON writers and log lines append in many small steps.
	const int32 Start = Len();
	Data.SetNumUninitialized(Start + Count + 1);
	std::memcpy(Data.GetData() + Start, Text, sizeof(TCHAR) * (SIZE_T)Count);
	Data[Start + Count] = 0;
	return *this;
}

FString& FString::Append(const TCHAR* Text)
{
	return Append(Text, FCString::Strlen(Text));
}

FString& FString::Append(const FString& Text)
{
	return Append(*Text, Text.Len());
}

FString& FString::AppendChar(TCHAR InChar)
{
	if (InChar == 0)
	{
		return *this;
	}
	return Append(&InChar, 1);
}

FString& FString::operator/=(const TCHAR* Str)
{
	if (Len() > 0 && Data[Len() - 1] != '/' && Data[Len() - 1] != '\\' && Str && *Str != '/')
	{
		AppendChar('/');
	}
	return Append(Str);
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	if (Character == 0)
	{
		return;
	}
	if (Data.Num() == 0)
	{
		AppendChar(Character);
	}
	else
	{
		Data.Insert(Character, Index);
	}
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	if (Characters.IsEmpty())
	{
		return;
	}
	if (Data.Num() == 0)
	{
		*this = Characters;
		return;
	}
	*this = Left(Index) + Characters + Mid(Index);
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	if (Count <= 0 || Index < 0 || Index >= Len())
	{
		return;
	}
	if (Index + Count > Len())
	{
		Count = Len() - Index;
	}
	Data.RemoveAt(Index, Count);
	if (Data.Num() == 1)
	{
		Data.Reset();
	}
}

bool FString::RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase)
{
	if (*InPrefix == 0 || !StartsWith(InPrefix, SearchCase))
	{
		return false;
	}
	RemoveAt(0, FCString::Strlen(InPrefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase)
{
	if (*InSuffix == 0 || !EndsWith(InSuffix, SearchCase))
	{
		return false;
	}
	const int32 SuffixLen = FCString::Strlen(InSuffix);
	RemoveAt(Len() - SuffixLen, SuffixLen);
	return true;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Compare(Other, SearchCase) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

bool FString::StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase) const
{
	if (!InPrefix || *InPrefix == 0)
	{
		return false;
	}
	const int32 PrefixLen = FCString::Strlen(InPrefix);
	if (PrefixLen > Len())
	{
		return false;
	}
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strncmp(**this, InPrefix, PrefixLen) == 0 : FCString::Strnicmp(**this, InPrefix, PrefixLen) == 0;
}

bool FString::EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase) const
{
	if (!InSuffix || *InSuffix == 0)
	{
		return false;
	}
	const int32 SuffixLen = FCString::Strlen(InSuffix);
	if (SuffixLen > Len())
	{
		return false;
	}
	const TCHAR* Tail = **this + Len() - SuffixLen;
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(Tail, InSuffix) == 0 : FCString::Stricmp(Tail, InSuffix) == 0;
}

namespace
{
	bool WildcardMatch(const TCHAR* Text, const TCHAR* Pattern, ESearchCase::Type SearchCase)
	{
		if (*Pattern == 0)
		{
			return *Text == 0;
		}
		if (*Pattern == '*')
		{
			for (const TCHAR* Cursor = Text;; ++Cursor)
			{
				if (WildcardMatch(Cursor, Pattern + 1, SearchCase))
				{
					return true;
				}
				if (*Cursor == 0)
				{
					return false;
				}
			}
		}
		if (*Text == 0)
		{
			return false;
		}
		const bool bSame = *Pattern == '?' || (SearchCase == ESearchCase::CaseSensitive ? *Pattern == *Text : FChar::ToLower(*Pattern) == FChar::ToLower(*Text));
		return bSame && WildcardMatch(Text + 1, Pattern + 1, SearchCase);
	}
}

bool FString::MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase) const
{
	return WildcardMatch(**this, *Wildcard, SearchCase);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	const int32 MyLen = Len();
	auto MatchesAt = [&](int32 Index)
	{
		return SearchCase == ESearchCase::CaseSensitive ? FCString::Strncmp(**this + Index, SubStr, SubLen) == 0 : FCString::Strnicmp(**this + Index, SubStr, SubLen) == 0;
	};
	if (SearchDir == ESearchDir::FromStart)
	{
		int32 Start = StartPosition == INDEX_NONE ? 0 : StartPosition;
		if (Start < 0)
		{
			Start = 0;
		}
		if (SubLen == 0)
		{
			return Start <= MyLen ? Start : INDEX_NONE;
		}
		for (int32 i = Start; i + SubLen <= MyLen; ++i)
		{
			if (MatchesAt(i))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}
	// From the end: the match must start before StartPosition when one is given.
	int32 Start = MyLen - SubLen;
	if (StartPosition != INDEX_NONE && StartPosition - SubLen < Start)
	{
		Start = StartPosition - SubLen;
	}
	if (SubLen == 0)
	{
		return Start >= 0 ? Start : INDEX_NONE;
	}
	for (int32 i = Start; i >= 0; --i)
	{
		if (MatchesAt(i))
		{
			return i;
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR InChar, int32& Index) const
{
	for (int32 i = 0; i < Len(); ++i)
	{
		if (Data[i] == InChar)
		{
			Index = i;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR InChar, int32& Index) const
{
	for (int32 i = Len() - 1; i >= 0; --i)
	{
		if (Data[i] == InChar)
		{
			Index = i;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

FString FString::Left(int32 Count) const
{
	const int32 Clamped = Count < 0 ? 0 : (Count > Len() ? Len() : Count);
	return FString(Clamped, **this);
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Len() - (Count < 0 ? 0 : Count));
}

FString FString::Right(int32 Count) const
{
	const int32 Clamped = Count < 0 ? 0 : (Count > Len() ? Len() : Count);
	return FString(Clamped, **this + Len() - Clamped);
}

FString FString::RightChop(int32 Count) const
{
	const int32 Clamped = Count < 0 ? 0 : (Count > Len() ? Len() : Count);
	return FString(Len() - Clamped, **this + Clamped);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
	{
		return FString();
	}
	int64 End = (int64)Start + (int64)Count;
	if (Start < 0)
	{
		Start = 0;
	}
	if (Start > Len())
	{
		Start = Len();
	}
	if (End > Len())
	{
		End = Len();
	}
	if (End < Start)
	{
		End = Start;
	}
	return FString((int32)(End - Start), **this + Start);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Position = Find(InS, SearchCase, SearchDir);
	if (Position < 0 || InS.IsEmpty())
	{
		return false;
	}
	const FString Copy = *this;
	if (LeftS)
	{
		*LeftS = Copy.Left(Position);
	}
	if (RightS)
	{
		*RightS = Copy.Mid(Position + InS.Len());
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* pchDelim, bool InCullEmpty) const
{
	if (!pchDelim || *pchDelim == 0)
	{
		// Nothing to split on: the engine gives no pieces at all rather than the whole string.
		OutArray.Reset();
		return 0;
	}
	return ParseIntoArray(OutArray, &pchDelim, 1, InCullEmpty);
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool InCullEmpty) const
{
	OutArray.Reset();
	if (IsEmpty())
	{
		return 0;
	}
	const TCHAR* Text = **this;
	int32 SegmentStart = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		int32 MatchLength = 0;
		for (int32 d = 0; d < NumDelims; ++d)
		{
			const int32 DelimLen = FCString::Strlen(DelimArray[d]);
			if (DelimLen > 0 && FCString::Strncmp(Text + Index, DelimArray[d], DelimLen) == 0)
			{
				MatchLength = DelimLen;
				break;
			}
		}
		if (MatchLength > 0)
		{
			if (!InCullEmpty || Index > SegmentStart)
			{
				OutArray.Add(FString(Index - SegmentStart, Text + SegmentStart));
			}
			Index += MatchLength;
			SegmentStart = Index;
		}
		else
		{
			++Index;
		}
	}
	if (!InCullEmpty || Len() > SegmentStart)
	{
		OutArray.Add(FString(Len() - SegmentStart, Text + SegmentStart));
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* pchExtraDelim, bool InCullEmpty) const
{
	const TCHAR* Delims[] = {TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n"), pchExtraDelim ? pchExtraDelim : TEXT("")};
	return ParseIntoArray(OutArray, Delims, pchExtraDelim ? 5 : 4, InCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty) const
{
	const TCHAR* Delims[] = {TEXT("\r\n"), TEXT("\n"), TEXT("\r")};
	return ParseIntoArray(OutArray, Delims, 3, InCullEmpty);
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result = *this;
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* SearchText, const TCHAR* ReplacementText, ESearchCase::Type SearchCase)
{
	if (!SearchText || *SearchText == 0 || IsEmpty())
	{
		return 0;
	}
	const FString Replacement(ReplacementText);
	const int32 SearchLen = FCString::Strlen(SearchText);
	FString Result;
	int32 Count = 0;
	int32 Cursor = 0;
	for (;;)
	{
		const int32 Hit = Find(SearchText, SearchCase, ESearchDir::FromStart, Cursor);
		if (Hit == INDEX_NONE)
		{
			break;
		}
		Result.Append(**this + Cursor, Hit - Cursor);
		Result.Append(Replacement);
		Cursor = Hit + SearchLen;
		++Count;
	}
	if (Count > 0)
	{
		Result.Append(**this + Cursor, Len() - Cursor);
		*this = MoveTemp(Result);
	}
	return Count;
}

FString FString::ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	for (int32 i = 0; i < Len(); ++i)
	{
		const TCHAR C = Data[i];
		const TCHAR* Escaped = nullptr;
		switch (C)
		{
			case '\\': Escaped = TEXT("\\\\"); break;
			case '\n': Escaped = TEXT("\\n"); break;
			case '\r': Escaped = TEXT("\\r"); break;
			case '\t': Escaped = TEXT("\\t"); break;
			case '\'': Escaped = TEXT("\\'"); break;
			case '"': Escaped = TEXT("\\\""); break;
			default: break;
		}
		if (Escaped && (!Chars || Chars->Contains(C)))
		{
			Result.Append(Escaped);
		}
		else
		{
			Result.AppendChar(C);
		}
	}
	return Result;
}

FString FString::ReplaceQuotesWithEscapedQuotes() const
{
	return Replace(TEXT("\""), TEXT("\\\""), ESearchCase::CaseSensitive);
}

FString FString::ToUpper() const&
{
	FString Result = *this;
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result = *this;
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (int32 i = 0; i < Len(); ++i)
	{
		Data[i] = FChar::ToUpper(Data[i]);
	}
}

void FString::ToLowerInline()
{
	for (int32 i = 0; i < Len(); ++i)
	{
		Data[i] = FChar::ToLower(Data[i]);
	}
}

FString FString::TrimStart() const&
{
	int32 Start = 0;
	while (Start < Len() && FChar::IsWhitespace(Data[Start]))
	{
		++Start;
	}
	return RightChop(Start);
}

FString FString::TrimEnd() const&
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return Left(End);
}

FString FString::TrimStartAndEnd() const&
{
	return TrimStart().TrimEnd();
}

void FString::TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
void FString::TrimStartInline() { *this = TrimStart(); }
void FString::TrimEndInline() { *this = TrimEnd(); }

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	return TrimChar('"', bQuotesRemoved);
}

FString FString::TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved) const
{
	int32 Start = 0;
	int32 Count = Len();
	bool bRemoved = false;
	if (Count > 0 && Data[0] == CharacterToTrim)
	{
		++Start;
		--Count;
		bRemoved = true;
	}
	if (Count > 0 && Data[Len() - 1] == CharacterToTrim)
	{
		--Count;
		bRemoved = true;
	}
	if (bCharRemoved)
	{
		*bCharRemoved = bRemoved;
	}
	return Mid(Start, Count);
}

FString FString::LeftPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? ChrN(Pad, ' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? *this + ChrN(Pad, ' ') : *this;
}

FString FString::Reverse() const
{
	FString Result = *this;
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	for (int32 i = 0, j = Len() - 1; i < j; ++i, --j)
	{
		::Swap(Data[i], Data[j]);
	}
}

bool FString::IsNumeric() const
{
	return !IsEmpty() && FCString::IsNumeric(**this);
}

bool FString::ToBool() const
{
	return FCString::ToBool(**this);
}

FString FString::FromInt(int32 Num)
{
	return Printf(TEXT("%d"), Num);
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	if (std::isnan(InFloat))
	{
		return FString(TEXT("nan"));
	}
	if (std::isinf(InFloat))
	{
		return FString(InFloat < 0 ? TEXT("-inf") : TEXT("inf"));
	}
	if (InFloat == 0)
	{
		// -0.0 reads as "0.0", not "-0.0".
		InFloat = 0;
	}
	// Six decimals as "%f" gives them, trailing zeros dropped, then padded back to the minimum wanted.
	FString Result = Printf(TEXT("%f"), InFloat);
	int32 DotIndex = INDEX_NONE;
	Result.FindChar('.', DotIndex);
	int32 End = Result.Len();
	while (End > DotIndex + 1 && Result[End - 1] == '0')
	{
		--End;
	}
	const int32 FractionalDigits = End - DotIndex - 1;
	if (FractionalDigits == 0 && InMinFractionalDigits <= 0)
	{
		return Result.Left(DotIndex);
	}
	Result = Result.Left(End);
	for (int32 Missing = InMinFractionalDigits - FractionalDigits; Missing > 0; --Missing)
	{
		Result.AppendChar('0');
	}
	return Result;
}

FString FString::Chr(TCHAR Ch)
{
	return FString(1, &Ch);
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	FString Result;
	for (int32 i = 0; i < NumCharacters; ++i)
	{
		Result.AppendChar(Char);
	}
	return Result;
}

FString FString::FromHexBlob(const uint8* SrcBuffer, uint32 SrcSize)
{
	return BytesToHex(SrcBuffer, (int32)SrcSize);
}

FString operator+(const FString& Lhs, const FString& Rhs)
{
	FString Result = Lhs;
	Result.Append(Rhs);
	return Result;
}

FString operator+(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result = Lhs;
	Result.Append(Rhs);
	return Result;
}

FString operator+(const TCHAR* Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result.Append(Rhs);
	return Result;
}

FString operator+(FString&& Lhs, const FString& Rhs)
{
	Lhs.Append(Rhs);
	return MoveTemp(Lhs);
}

FString operator+(FString&& Lhs, const TCHAR* Rhs)
{
	Lhs.Append(Rhs);
	return MoveTemp(Lhs);
}

FString operator/(const FString& Lhs, const FString& Rhs)
{
	FString Result = Lhs;
	Result /= Rhs;
	return Result;
}

FString operator/(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result = Lhs;
	Result /= Rhs;
	return Result;
}

bool operator==(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) == 0; }
bool operator==(const FString& Lhs, const TCHAR* Rhs) { return FCString::Stricmp(*Lhs, Rhs ? Rhs : TEXT("")) == 0; }
bool operator==(const TCHAR* Lhs, const FString& Rhs) { return Rhs == Lhs; }
bool operator!=(const FString& Lhs, const FString& Rhs) { return !(Lhs == Rhs); }
bool operator!=(const FString& Lhs, const TCHAR* Rhs) { return !(Lhs == Rhs); }
bool operator!=(const TCHAR* Lhs, const FString& Rhs) { return !(Rhs == Lhs); }
bool operator<(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) < 0; }
bool operator>(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) > 0; }
bool operator<=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) <= 0; }
bool operator>=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) >= 0; }

uint32 GetTypeHash(const FString& S)
{
	uint32 Hash = 2166136261u;
	for (const TCHAR* Cursor = *S; *Cursor; ++Cursor)
	{
		Hash = (Hash ^ (uint32)FChar::ToLower(*Cursor)) * 16777619u;
	}
	return Hash;
}

FString BytesToHex(const uint8* In, int32 Count)
{
	static const char Digits[] = "0123456789ABCDEF";
	FString Result;
	Result.Reserve(Count * 2);
	for (int32 i = 0; i < Count; ++i)
	{
		Result.AppendChar((TCHAR)Digits[In[i] >> 4]);
		Result.AppendChar((TCHAR)Digits[In[i] & 15]);
	}
	return Result;
}

int32 HexToBytes(const FString& HexString, uint8* OutBytes)
{
	auto Nibble = [](TCHAR C) -> uint8
	{
		if (C >= '0' && C <= '9')
		{
			return (uint8)(C - '0');
		}
		return (uint8)(FChar::ToLower(C) - 'a' + 10);
	};
	int32 NumBytes = 0;
	int32 i = HexString.Len() % 2;
	if (i == 1)
	{
		OutBytes[NumBytes++] = Nibble(HexString[0]);
	}
	for (; i + 1 < HexString.Len() + 1 && i < HexString.Len(); i += 2)
	{
		OutBytes[NumBytes++] = (uint8)((Nibble(HexString[i]) << 4) | Nibble(HexString[i + 1]));
	}
	return NumBytes;
}

FString LexToString(const FString& Value) { return Value; }
FString LexToString(const TCHAR* Value) { return FString(Value); }
FString LexToString(bool Value) { return FString(Value ? TEXT("true") : TEXT("false")); }
FString LexToString(int32 Value) { return FString::Printf(TEXT("%d"), Value); }
FString LexToString(uint32 Value) { return FString::Printf(TEXT("%u"), Value); }
FString LexToString(int64 Value) { return FString::Printf(TEXT("%lld"), (long long)Value); }
FString LexToString(uint64 Value) { return FString::Printf(TEXT("%llu"), (unsigned long long)Value); }
FString LexToString(float Value) { return FString::SanitizeFloat(Value); }
FString LexToString(double Value) { return FString::SanitizeFloat(Value); }
void LexFromString(int32& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atoi(Buffer); }
void LexFromString(uint32& OutValue, const TCHAR* Buffer) { OutValue = (uint32)FCString::Strtoui64(Buffer, nullptr, 10); }
void LexFromString(int64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atoi64(Buffer); }
void LexFromString(uint64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Strtoui64(Buffer, nullptr, 10); }
void LexFromString(int8& OutValue, const TCHAR* Buffer) { OutValue = (int8)FCString::Atoi(Buffer); }
void LexFromString(uint8& OutValue, const TCHAR* Buffer) { OutValue = (uint8)FCString::Atoi(Buffer); }
void LexFromString(int16& OutValue, const TCHAR* Buffer) { OutValue = (int16)FCString::Atoi(Buffer); }
void LexFromString(uint16& OutValue, const TCHAR* Buffer) { OutValue = (uint16)FCString::Atoi(Buffer); }
void LexFromString(float& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atof(Buffer); }
void LexFromString(double& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atod(Buffer); }
void LexFromString(bool& OutValue, const TCHAR* Buffer) { OutValue = FCString::ToBool(Buffer); }
void LexFromString(FString& OutValue, const TCHAR* Buffer) { OutValue = Buffer; }
