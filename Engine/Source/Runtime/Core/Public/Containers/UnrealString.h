#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include <type_traits>

struct FStringFormatArg;
/** Arguments of FString::Format by position: {0} is the first. */
using FStringFormatOrderedArguments = TArray<FStringFormatArg>;

namespace ESearchCase
{
	enum Type
	{
		/** Case sensitive: upper and lower case letters differ. */
		CaseSensitive,
		/** The default of every comparison of FString. */
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

/**
 * Mutable text of TCHARs. Comparisons, searches and map keys ignore case unless told otherwise.
 * The characters are kept null-terminated once the string is not empty.
 */
class CORE_API FString
{
public:
	typedef TArray<TCHAR> DataType;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str);
	FString(int32 InCount, const TCHAR* InSrc);
	/** 8-bit text is widened one byte to one character (Latin-1), as the engine's ANSI constructor does. */
	FString(const ANSICHAR* Str);
	FString(int32 InCount, const ANSICHAR* InSrc);
	FString& operator=(const TCHAR* Str);

	// Access

	FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }
	FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
	FORCEINLINE DataType& GetCharArray() { return Data; }
	FORCEINLINE const DataType& GetCharArray() const { return Data; }
	FORCEINLINE TCHAR& operator[](int32 Index)
	{
		checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: %i of %i"), Index, Len());
		return Data[Index];
	}
	FORCEINLINE const TCHAR& operator[](int32 Index) const
	{
		checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: %i of %i"), Index, Len());
		return Data[Index];
	}
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);
	void Shrink() {}

	// Building

	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const TCHAR* Text);
	FString& Append(const FString& Text);
	FString& AppendChar(TCHAR InChar);
	FString& AppendChars(const TCHAR* Array, int32 Count) { return Append(Array, Count); }
	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	FString& operator/=(const TCHAR* Str);
	FString& operator/=(const FString& Str) { return *this /= *Str; }
	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);
	bool RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromStart(*InPrefix, SearchCase); }
	bool RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromEnd(*InSuffix, SearchCase); }

	// Comparing

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*InPrefix, SearchCase); }
	bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*InSuffix, SearchCase); }
	bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	// Searching

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR InChar, int32& Index) const;
	bool FindLastChar(TCHAR InChar, int32& Index) const;
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Pred, int32 Count) const
	{
		for (int32 i = Count - 1; i >= 0; --i)
		{
			if (Pred(Data[i]))
			{
				return i;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Pred) const
	{
		return FindLastCharByPredicate(Pred, Len());
	}

	// Pieces

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count, bool bAllowShrinking = true) { *this = Left(Count); }
	void LeftChopInline(int32 Count, bool bAllowShrinking = true) { *this = LeftChop(Count); }
	void RightInline(int32 Count, bool bAllowShrinking = true) { *this = Right(Count); }
	void RightChopInline(int32 Count, bool bAllowShrinking = true) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff, bool bAllowShrinking = true) { *this = Mid(Start, Count); }
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* pchDelim, bool InCullEmpty = true) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool InCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* pchExtraDelim = nullptr, bool InCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty = true) const;

	// Changing

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* SearchText, const TCHAR* ReplacementText, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars = nullptr) const;
	FString ReplaceQuotesWithEscapedQuotes() const;
	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();
	FString TrimStartAndEnd() const&;
	FString TrimStart() const&;
	FString TrimEnd() const&;
	void TrimStartAndEndInline();
	void TrimStartInline();
	void TrimEndInline();
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	FString TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved = nullptr) const;
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;
	FString Reverse() const;
	void ReverseString();

	// Conversions

	bool IsNumeric() const;
	bool ToBool() const;
	static FString FromInt(int32 Num);
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString Chr(TCHAR Ch);
	static FString ChrN(int32 NumCharacters, TCHAR Char);
	static FString FromHexBlob(const uint8* SrcBuffer, uint32 SrcSize);
	static FString ConstructFromPtrSize(const TCHAR* Ptr, int32 Size) { return FString(Size, Ptr); }

	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			bFirst = false;
			Result += Element;
		}
		return Result;
	}

	/**
	 * Formats with the engine's printf rules: %s takes a TCHAR* (use *String), %d %i %u %x %X %c %f %g %e %lld %llu %%,
	 * with widths, precision and flags.
	 */
	template <typename... Types>
	static FString Printf(const TCHAR* Fmt, Types... Args)
	{
		static_assert(((std::is_arithmetic<Types>::value || std::is_pointer<Types>::value || std::is_enum<Types>::value || std::is_null_pointer<Types>::value) && ...),
			"Printf takes numbers, enums and pointers only: pass FString as *String");
		return PrintfImpl(Fmt, Args...);
	}

	template <typename... Types>
	FString& Appendf(const TCHAR* Fmt, Types... Args)
	{
		return Append(Printf(Fmt, Args...));
	}

	static FString PrintfImpl(const TCHAR* Fmt, ...);

	/**
	 * Fills in {0}, {1}, ... with the arguments at those positions (include Misc/StringFormatArg.h to build them). A
	 * placeholder without an argument stays as it is; a backquote before a brace writes the brace itself.
	 */
	static FString Format(const TCHAR* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments);

	friend CORE_API FString operator+(const FString& Lhs, const FString& Rhs);
	friend CORE_API FString operator+(const FString& Lhs, const TCHAR* Rhs);
	friend CORE_API FString operator+(const TCHAR* Lhs, const FString& Rhs);
	friend CORE_API FString operator+(FString&& Lhs, const FString& Rhs);
	friend CORE_API FString operator+(FString&& Lhs, const TCHAR* Rhs);
	friend CORE_API FString operator/(const FString& Lhs, const FString& Rhs);
	friend CORE_API FString operator/(const FString& Lhs, const TCHAR* Rhs);

private:
	DataType Data;
};

// Equality and ordering of FString ignore case, as in the engine.
CORE_API bool operator==(const FString& Lhs, const FString& Rhs);
CORE_API bool operator==(const FString& Lhs, const TCHAR* Rhs);
CORE_API bool operator==(const TCHAR* Lhs, const FString& Rhs);
CORE_API bool operator!=(const FString& Lhs, const FString& Rhs);
CORE_API bool operator!=(const FString& Lhs, const TCHAR* Rhs);
CORE_API bool operator!=(const TCHAR* Lhs, const FString& Rhs);
CORE_API bool operator<(const FString& Lhs, const FString& Rhs);
CORE_API bool operator>(const FString& Lhs, const FString& Rhs);
CORE_API bool operator<=(const FString& Lhs, const FString& Rhs);
CORE_API bool operator>=(const FString& Lhs, const FString& Rhs);

/** Hash that ignores case, so FString keys of TMap and TSet match regardless of case. */
CORE_API uint32 GetTypeHash(const FString& S);

FORCEINLINE const TCHAR* GetData(const FString& String) { return *String; }
FORCEINLINE int32 GetNum(const FString& String) { return String.Len(); }

/** Engine helpers for numbers in text. */
struct CORE_API FStringHelpers
{
};

CORE_API FString BytesToHex(const uint8* In, int32 Count);
CORE_API int32 HexToBytes(const FString& HexString, uint8* OutBytes);

/** Text conversion of a value, as the engine's LexToString and LexFromString offer. */
CORE_API FString LexToString(const FString& Value);
CORE_API FString LexToString(const TCHAR* Value);
CORE_API FString LexToString(bool Value);
CORE_API FString LexToString(int32 Value);
CORE_API FString LexToString(uint32 Value);
CORE_API FString LexToString(int64 Value);
CORE_API FString LexToString(uint64 Value);
CORE_API FString LexToString(float Value);
CORE_API FString LexToString(double Value);
CORE_API void LexFromString(int32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(float& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(double& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(bool& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(FString& OutValue, const TCHAR* Buffer);
