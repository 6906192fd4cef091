/*
 * Creates, formats and parses 128-bit GUIDs held as four 32-bit words A to D. NewGuid fills
 * sixteen bytes from the kernel's random source, using getrandom and then /dev/urandom, and draws
 * again until IsValid passes. Parse picks a format from the string length, and for the hex-values
 * form from its "{0x" prefix, then ParseExact checks that exact layout. The hex layouts share
 * MatchPattern and GuidFromDigits. The Short form encodes each word's bytes low-first through
 * GuidToBytes and GuidFromBytes, while Base36 treats A:B:C:D as one 128-bit number with A most
 * significant.
 */
#include "Misc/Guid.h"
#include "Misc/Parse.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace
{
	// Each character's position in this string is its 6-bit value.
	const TCHAR* const Base64UrlAlphabet = TEXT("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
	// Each character's position in this string is its digit value.
	const TCHAR* const Base36Alphabet = TEXT("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

	/** Fills the buffer from the kernel's random source; false only if it cannot be read at all. */
	bool ReadRandomBytes(uint8* Buffer, size_t Count)
	{
		size_t Filled = 0;
		while (Filled < Count)
		{
			// getrandom may return fewer bytes than asked, so the loop goes on from Filled. EINTR
			// retries; any other error falls back to /dev/urandom.
			const ssize_t Got = getrandom(Buffer + Filled, Count - Filled, 0);
			if (Got < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				break;
			}
			Filled += (size_t)Got;
		}
		if (Filled == Count)
		{
			return true;
		}
		// Bytes already filled are kept, and the read resumes at Filled. O_CLOEXEC keeps the
		// descriptor out of any program started by exec.
		const int File = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
		if (File < 0)
		{
			return false;
		}
		while (Filled < Count)
		{
			const ssize_t Got = read(File, Buffer + Filled, Count - Filled);
			// A read of 0 bytes means end of file, so it stops the loop like an error does.
			if (Got <= 0)
			{
				if (Got < 0 && errno == EINTR)
				{
					continue;
				}
				break;
			}
			Filled += (size_t)Got;
		}
		close(File);
		return Filled == Count;
	}

	/** Reads Count hexadecimal digits at Text; false when any is not one. */
	bool ReadHex(const TCHAR* Text, int32 Count, uint32& OutValue)
	{
		OutValue = 0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!FChar::IsHexDigit(Text[Index]))
			{
				return false;
			}
			// Digits are shifted in most significant first, so "0000001F" gives 31. Count is at
			// most 8 here, so the value fits in 32 bits.
			OutValue = (OutValue << 4) | (uint32)FParse::HexDigit(Text[Index]);
		}
		return true;
	}

	/** Checks that Text matches Pattern, where '#' stands for one hexadecimal digit, and collects the digits. */
	bool MatchPattern(const FString& Text, const TCHAR* Pattern, FString& OutDigits)
	{
		const int32 PatternLength = FCString::Strlen(Pattern);
		// Lengths must match exactly before any character is checked. Hex digits of either case
		// are accepted.
		if (Text.Len() != PatternLength)
		{
			return false;
		}
		OutDigits.Reset();
		for (int32 Index = 0; Index < PatternLength; ++Index)
		{
			if (Pattern[Index] == '#')
			{
				if (!FChar::IsHexDigit(Text[Index]))
				{
					return false;
				}
				OutDigits.AppendChar(Text[Index]);
			}
			else if (Text[Index] != Pattern[Index])
			{
				return false;
			}
		}
		return true;
	}

	bool GuidFromDigits(const FString& Digits, FGuid& OutGuid)
	{
		if (Digits.Len() != 32)
		{
			return false;
		}
		FGuid Result;
		for (int32 Word = 0; Word < 4; ++Word)
		{
			// Word Word takes digits Word*8 to Word*8+7. OutGuid is written only after all four
			// words are read.
			if (!ReadHex(*Digits + Word * 8, 8, Result[Word]))
			{
				return false;
			}
		}
		OutGuid = Result;
		return true;
	}

	void GuidToBytes(const FGuid& Guid, uint8 (&OutBytes)[16])
	{
		for (int32 Word = 0; Word < 4; ++Word)
		{
			const uint32 Value = Guid[Word];
			for (int32 Byte = 0; Byte < 4; ++Byte)
			{
				// Each word is stored low byte first, so A = 0x04030201 becomes 01 02 03 04.
				OutBytes[Word * 4 + Byte] = (uint8)(Value >> (8 * Byte));
			}
		}
	}

	FGuid GuidFromBytes(const uint8 (&Bytes)[16])
	{
		FGuid Result;
		for (int32 Word = 0; Word < 4; ++Word)
		{
			uint32 Value = 0;
			for (int32 Byte = 0; Byte < 4; ++Byte)
			{
				Value |= (uint32)Bytes[Word * 4 + Byte] << (8 * Byte);
			}
			Result[Word] = Value;
		}
		return Result;
	}

	FString ToShort(const FGuid& Guid)
	{
		// The sixteen bytes as they lie in memory, in URL-safe base64 without the trailing padding.
		uint8 Bytes[16];
		GuidToBytes(Guid, Bytes);
		FString Result;
		// Each group of three bytes gives four characters. Sixteen bytes make five full groups
		// plus one leftover byte, which gives two characters, for 22 in all.
		for (int32 Index = 0; Index < 16; Index += 3)
		{
			const uint32 Chunk = ((uint32)Bytes[Index] << 16) | (Index + 1 < 16 ? (uint32)Bytes[Index + 1] << 8 : 0u) | (Index + 2 < 16 ? (uint32)Bytes[Index + 2] : 0u);
			const int32 CharCount = (Index + 2 < 16) ? 4 : (Index + 1 < 16 ? 3 : 2);
			for (int32 Char = 0; Char < CharCount; ++Char)
			{
				Result.AppendChar(Base64UrlAlphabet[(Chunk >> (18 - 6 * Char)) & 0x3F]);
			}
		}
		return Result;
	}

	bool FromShort(const FString& Text, FGuid& OutGuid)
	{
		// 22 characters carry 132 bits. That fills 16 bytes, and the last 4 bits are dropped.
		if (Text.Len() != 22)
		{
			return false;
		}
		uint8 Bytes[16];
		int32 ByteIndex = 0;
		uint32 Accumulator = 0;
		int32 Bits = 0;
		for (int32 Index = 0; Index < 22; ++Index)
		{
			const TCHAR* Found = FCString::Strchr(Base64UrlAlphabet, Text[Index]);
			// Strchr with a zero character would find the alphabet's terminator, so zero is
			// rejected explicitly.
			if (Found == nullptr || Text[Index] == 0)
			{
				return false;
			}
			Accumulator = (Accumulator << 6) | (uint32)(Found - Base64UrlAlphabet);
			Bits += 6;
			if (Bits >= 8)
			{
				Bits -= 8;
				if (ByteIndex < 16)
				{
					Bytes[ByteIndex++] = (uint8)(Accumulator >> Bits);
				}
				// Only the bits not yet emitted are kept, so the accumulator stays under 2^8.
				Accumulator &= (1u << Bits) - 1u;
			}
		}
		if (ByteIndex != 16)
		{
			return false;
		}
		OutGuid = GuidFromBytes(Bytes);
		return true;
	}

	FString ToBase36(const FGuid& Guid)
	{
		// The 128-bit number A:B:C:D (A most significant), 25 digits.
		uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
		TCHAR Digits[25];
		// Each pass divides the 128-bit number by 36, most significant word first, and writes the
		// remainder as the next digit from the right. 36^25 exceeds 2^128, so 25 digits always
		// suffice, and leading zeros are kept. Value stays below 36 * 2^32, so it fits in uint64.
		for (int32 Position = 24; Position >= 0; --Position)
		{
			uint64 Remainder = 0;
			for (int32 Word = 0; Word < 4; ++Word)
			{
				const uint64 Value = (Remainder << 32) | Words[Word];
				Words[Word] = (uint32)(Value / 36);
				Remainder = Value % 36;
			}
			Digits[Position] = Base36Alphabet[Remainder];
		}
		return FString(25, Digits);
	}

	bool FromBase36(const FString& Text, FGuid& OutGuid)
	{
		if (Text.Len() != 25)
		{
			return false;
		}
		uint32 Words[4] = {0, 0, 0, 0};
		for (int32 Index = 0; Index < 25; ++Index)
		{
			const TCHAR Char = FChar::ToUpper(Text[Index]);
			const TCHAR* Found = Char != 0 ? FCString::Strchr(Base36Alphabet, Char) : nullptr;
			if (Found == nullptr)
			{
				return false;
			}
			uint64 Carry = (uint64)(Found - Base36Alphabet);
			// Multiplies the 128-bit number by 36 and adds the digit, starting from the least
			// significant word D.
			for (int32 Word = 3; Word >= 0; --Word)
			{
				const uint64 Value = (uint64)Words[Word] * 36 + Carry;
				Words[Word] = (uint32)Value;
				Carry = Value >> 32;
			}
			// A carry out of word A means the value needs more than 128 bits, so the text is
			// rejected.
			if (Carry != 0)
			{
				return false;
			}
		}
		OutGuid = FGuid(Words[0], Words[1], Words[2], Words[3]);
		return true;
	}
}

FGuid::FGuid(const FString& InGuidStr)
{
	// Falls back to Invalidate when no known format matches.
	if (!Parse(InGuidStr, *this))
	{
		Invalidate();
	}
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsWithHyphens:
		// 8-4-4-4-12 layout: B and C are each split into two 16-bit halves, so joining the digits
		// gives A, B, C, D in order.
		return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return FString::Printf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return FString::Printf(TEXT("(%08X-%04X-%04X-%04X-%04X%08X)"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::HexValuesInBraces:
		// C and D are printed as four bytes each, high byte first. Joining all the hex digits
		// again gives A, B, C, D, which is why ParseExact reads this form with GuidFromDigits.
		return FString::Printf(TEXT("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}"), A, B >> 16, B & 0xFFFF, C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, D >> 24, (D >> 16) & 0xFF, (D >> 8) & 0xFF, D & 0xFF);
	case EGuidFormats::UniqueObjectGuid:
		return FString::Printf(TEXT("%08X-%08X-%08X-%08X"), A, B, C, D);
	case EGuidFormats::Short:
		return ToShort(*this);
	case EGuidFormats::Base36Encoded:
		return ToBase36(*this);
	case EGuidFormats::Digits:
	default:
		return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

FGuid FGuid::NewGuid()
{
	FGuid Result;
	do
	{
		uint8 Bytes[16];
		const bool bRead = ReadRandomBytes(Bytes, sizeof(Bytes));
		// checkf halts on failure where checks are enabled. The loop below draws again whenever
		// the bytes form a GUID that IsValid rejects.
		checkf(bRead, TEXT("The operating system's random source could not be read; no GUID can be made"));
		Result = GuidFromBytes(Bytes);
	} while (!Result.IsValid());
	return Result;
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	const int32 Length = GuidString.Len();
	// Lengths 32, 36, 38, 35, 22 and 25 each select one format. A 38-character string not starting
	// with '(' is tried as braces, and MatchPattern rejects any other first character.
	if (Length == 32)
	{
		return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	}
	if (Length == 36)
	{
		return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	}
	if (Length == 38)
	{
		return GuidString[0] == TCHAR('(') ? ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInParentheses, OutGuid) : ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInBraces, OutGuid);
	}
	if (Length == 35)
	{
		return ParseExact(GuidString, EGuidFormats::UniqueObjectGuid, OutGuid);
	}
	if (Length == 22)
	{
		return ParseExact(GuidString, EGuidFormats::Short, OutGuid);
	}
	if (Length == 25)
	{
		return ParseExact(GuidString, EGuidFormats::Base36Encoded, OutGuid);
	}
	// Reached only when the length matches none of the above, and the prefix must use a lowercase
	// "0x".
	if (GuidString.StartsWith(TEXT("{0x")))
	{
		return ParseExact(GuidString, EGuidFormats::HexValuesInBraces, OutGuid);
	}
	return false;
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	FString Digits;
	switch (Format)
	{
	case EGuidFormats::Digits:
		return MatchPattern(GuidString, TEXT("################################"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::DigitsWithHyphens:
		return MatchPattern(GuidString, TEXT("########-####-####-####-############"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return MatchPattern(GuidString, TEXT("{########-####-####-####-############}"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return MatchPattern(GuidString, TEXT("(########-####-####-####-############)"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::HexValuesInBraces:
		// The pattern collects 8 + 4 + 4 + 8 * 2 = 32 digits, in the order ToString writes them.
		return MatchPattern(GuidString, TEXT("{0x########,0x####,0x####,{0x##,0x##,0x##,0x##,0x##,0x##,0x##,0x##}}"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::UniqueObjectGuid:
		return MatchPattern(GuidString, TEXT("########-########-########-########"), Digits) && GuidFromDigits(Digits, OutGuid);
	case EGuidFormats::Short:
		return FromShort(GuidString, OutGuid);
	case EGuidFormats::Base36Encoded:
		return FromBase36(GuidString, OutGuid);
	default:
		return false;
	}
}

FString LexToString(const FGuid& Value)
{
	return Value.ToString();
}

void LexFromString(FGuid& Result, const TCHAR* String)
{
	// The result is ignored. On failure Result keeps its earlier value, because every ParseExact
	// path writes OutGuid only on success.
	FGuid::Parse(FString(String), Result);
}
