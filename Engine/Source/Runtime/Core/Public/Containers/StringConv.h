#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include <type_traits>

/**
 * Conversions between the engine's character encodings: TCHAR (UTF-16 on Linux), UTF-8 and 7-bit ANSI.
 *
 * The macros make a temporary converter whose buffer lives until the end of the full expression that uses it,
 * so `Api(TCHAR_TO_UTF8(*Name))` is safe while keeping the returned pointer past that statement is not.
 */

namespace StringConv
{
	/** What a character that cannot be represented in the target encoding becomes. */
	constexpr ANSICHAR BogusChar = '?';

	/** Number of UTF-8 bytes Convert writes for the UTF-16 source (no terminator). */
	CORE_API int32 Utf8LengthOfTChars(const TCHAR* Source, int32 SourceLen);
	/** Encodes UTF-16 as UTF-8; a surrogate pair becomes one 4-byte sequence, a lone surrogate becomes '?'. */
	CORE_API void TCharsToUtf8(ANSICHAR* Dest, int32 DestLen, const TCHAR* Source, int32 SourceLen);

	/** Number of UTF-16 units Convert writes for the UTF-8 source (no terminator). */
	CORE_API int32 TCharLengthOfUtf8(const ANSICHAR* Source, int32 SourceLen);
	/** Decodes UTF-8; code points above U+FFFF become surrogate pairs, malformed sequences become '?'. */
	CORE_API void Utf8ToTChars(TCHAR* Dest, int32 DestLen, const ANSICHAR* Source, int32 SourceLen);

	/** 7-bit ANSI: each character outside 0..127 becomes '?' (a surrogate pair therefore becomes "??"). */
	CORE_API void TCharsToAnsi(ANSICHAR* Dest, int32 DestLen, const TCHAR* Source, int32 SourceLen);
	/** 7-bit ANSI to TCHAR: each byte outside 0..127 becomes '?'. */
	CORE_API void AnsiToTChars(TCHAR* Dest, int32 DestLen, const ANSICHAR* Source, int32 SourceLen);

	template <typename CharType>
	FORCEINLINE int32 Strlen(const CharType* String)
	{
		int32 Length = 0;
		while (String[Length])
		{
			++Length;
		}
		return Length;
	}
}

/** TCHAR to UTF-8 for TStringConversion. */
class FTCHARToUTF8_Convert
{
public:
	typedef TCHAR FromType;
	typedef ANSICHAR ToType;

	static int32 ConvertedLength(const FromType* Source, int32 SourceLen) { return StringConv::Utf8LengthOfTChars(Source, SourceLen); }
	static void Convert(ToType* Dest, int32 DestLen, const FromType* Source, int32 SourceLen) { StringConv::TCharsToUtf8(Dest, DestLen, Source, SourceLen); }
};

/** UTF-8 to TCHAR for TStringConversion. */
class FUTF8ToTCHAR_Convert
{
public:
	typedef ANSICHAR FromType;
	typedef TCHAR ToType;

	static int32 ConvertedLength(const FromType* Source, int32 SourceLen) { return StringConv::TCharLengthOfUtf8(Source, SourceLen); }
	static void Convert(ToType* Dest, int32 DestLen, const FromType* Source, int32 SourceLen) { StringConv::Utf8ToTChars(Dest, DestLen, Source, SourceLen); }
};

/** One unit per unit conversion between ANSI and TCHAR, as StringCast does it. */
template <typename From, typename To>
class TStringConvert;

template <>
class TStringConvert<TCHAR, ANSICHAR>
{
public:
	typedef TCHAR FromType;
	typedef ANSICHAR ToType;

	static int32 ConvertedLength(const FromType* Source, int32 SourceLen) { return SourceLen; }
	static void Convert(ToType* Dest, int32 DestLen, const FromType* Source, int32 SourceLen) { StringConv::TCharsToAnsi(Dest, DestLen, Source, SourceLen); }
};

template <>
class TStringConvert<ANSICHAR, TCHAR>
{
public:
	typedef ANSICHAR FromType;
	typedef TCHAR ToType;

	static int32 ConvertedLength(const FromType* Source, int32 SourceLen) { return SourceLen; }
	static void Convert(ToType* Dest, int32 DestLen, const FromType* Source, int32 SourceLen) { StringConv::AnsiToTChars(Dest, DestLen, Source, SourceLen); }
};

/**
 * Owns the converted, null-terminated text of a source string. Short texts stay in the object itself; longer ones
 * go to the heap. A null source gives a null Get(), as in the engine.
 */
template <typename Converter, int32 DefaultConversionSize = 128>
class TStringConversion : private Converter
{
public:
	typedef typename Converter::FromType FromType;
	typedef typename Converter::ToType ToType;

	explicit TStringConversion(const FromType* Source)
	{
		Init(Source, Source ? StringConv::Strlen(Source) : 0);
	}

	TStringConversion(const FromType* Source, int32 SourceLen)
	{
		Init(Source, SourceLen);
	}

	TStringConversion(const TStringConversion&) = delete;
	TStringConversion& operator=(const TStringConversion&) = delete;

	/** The converted text, null-terminated; valid as long as this object lives. */
	FORCEINLINE const ToType* Get() const { return Ptr; }
	/** Length of the converted text in units of ToType, without the terminator. */
	FORCEINLINE int32 Length() const { return StringLength; }

private:
	void Init(const FromType* Source, int32 SourceLen)
	{
		if (!Source)
		{
			Ptr = nullptr;
			StringLength = 0;
			return;
		}
		if (SourceLen < 0)
		{
			SourceLen = 0;
		}
		StringLength = Converter::ConvertedLength(Source, SourceLen);
		ToType* Buffer = InlineBuffer;
		if (StringLength + 1 > DefaultConversionSize)
		{
			HeapBuffer.SetNumUninitialized(StringLength + 1);
			Buffer = HeapBuffer.GetData();
		}
		Converter::Convert(Buffer, StringLength, Source, SourceLen);
		Buffer[StringLength] = 0;
		Ptr = Buffer;
	}

	ToType InlineBuffer[DefaultConversionSize];
	TArray<ToType> HeapBuffer;
	ToType* Ptr = nullptr;
	int32 StringLength = 0;
};

/** Passes a string through unchanged when both encodings are the same. */
template <typename FromType, typename ToType>
class TStringPointer
{
	static_assert(sizeof(FromType) == sizeof(ToType), "TStringPointer only passes through encodings of the same size");

public:
	explicit TStringPointer(const FromType* InSource)
		: Ptr(reinterpret_cast<const ToType*>(InSource))
		, StringLength(-1)
	{
	}

	TStringPointer(const FromType* InSource, int32 SourceLen)
		: Ptr(reinterpret_cast<const ToType*>(InSource))
		, StringLength(SourceLen)
	{
	}

	FORCEINLINE const ToType* Get() const { return Ptr; }
	int32 Length() const
	{
		if (StringLength == -1)
		{
			StringLength = Ptr ? StringConv::Strlen(Ptr) : 0;
		}
		return StringLength;
	}

private:
	const ToType* Ptr;
	mutable int32 StringLength;
};

typedef TStringConversion<FTCHARToUTF8_Convert> FTCHARToUTF8;
typedef TStringConversion<FUTF8ToTCHAR_Convert> FUTF8ToTCHAR;
typedef TStringPointer<TCHAR, UTF16CHAR> FTCHARToUTF16;
typedef TStringPointer<UTF16CHAR, TCHAR> FUTF16ToTCHAR;

namespace StringConv
{
	template <typename To, typename From>
	struct TCastResult
	{
		typedef TStringConversion<TStringConvert<From, To>> Type;
	};

	template <typename Same>
	struct TCastResult<Same, Same>
	{
		typedef TStringPointer<Same, Same> Type;
	};
}

/**
 * Converts between ANSICHAR and TCHAR (or passes through when To and From are the same):
 * `StringCast<ANSICHAR>(*Name).Get()`. The result owns its buffer; keep it alive while the pointer is used.
 */
template <typename To, typename From>
FORCEINLINE typename StringConv::TCastResult<To, std::remove_cv_t<From>>::Type StringCast(From* Str)
{
	return typename StringConv::TCastResult<To, std::remove_cv_t<From>>::Type(Str);
}

template <typename To, typename From>
FORCEINLINE typename StringConv::TCastResult<To, std::remove_cv_t<From>>::Type StringCast(From* Str, int32 Len)
{
	return typename StringConv::TCastResult<To, std::remove_cv_t<From>>::Type(Str, Len);
}

#define TCHAR_TO_ANSI(str) (ANSICHAR*)StringCast<ANSICHAR>(static_cast<const TCHAR*>(str)).Get()
#define ANSI_TO_TCHAR(str) (TCHAR*)StringCast<TCHAR>(static_cast<const ANSICHAR*>(str)).Get()
#define TCHAR_TO_UTF8(str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)str).Get()
#define UTF8_TO_TCHAR(str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)str).Get()
#define TCHAR_TO_UTF16(str) (UTF16CHAR*)FTCHARToUTF16((const TCHAR*)str).Get()
#define UTF16_TO_TCHAR(str) (TCHAR*)FUTF16ToTCHAR((const UTF16CHAR*)str).Get()
