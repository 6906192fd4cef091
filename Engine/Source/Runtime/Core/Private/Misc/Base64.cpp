/*
 * Converts bytes to and from standard base64 text with '=' padding. Encode packs each three bytes
 * into four six-bit letters and pads a final one or two bytes. DecodedLength checks the text's
 * shape and works out the byte count from it. The FString decoders use that count to size their
 * output before the raw Decode fills it, one group of four letters at a time. The string variants
 * treat each character as one byte in both directions.
 */
#include "Misc/Base64.h"

namespace
{
	// A letter's index in this string is the six-bit value it stands for; DecodeCharacter is its
	// inverse.
	const char GBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

	/** The six bits a character stands for, or -1 when it is no base64 letter. */
	int32 DecodeCharacter(TCHAR Character)
	{
		if (Character >= 'A' && Character <= 'Z')
		{
			return Character - 'A';
		}
		if (Character >= 'a' && Character <= 'z')
		{
			return Character - 'a' + 26;
		}
		if (Character >= '0' && Character <= '9')
		{
			return Character - '0' + 52;
		}
		if (Character == '+')
		{
			return 62;
		}
		if (Character == '/')
		{
			return 63;
		}
		return -1;
	}

	/** The decoded length of a well-formed text of Length characters, or -1 when its shape is not base64. */
	int64 DecodedLength(const TCHAR* Source, uint32 Length)
	{
		// Only whole groups of four are accepted; an empty text passes and decodes to zero bytes.
		if (Length % 4 != 0)
		{
			return -1;
		}
		uint32 Padding = 0;
		// Here Length is a nonzero multiple of four, so Source[Length - 2] is in range. For
		// example, 8 letters ending in == give 2*3-2 = 4 bytes.
		if (Length > 0 && Source[Length - 1] == '=')
		{
			++Padding;
			if (Source[Length - 2] == '=')
			{
				++Padding;
			}
		}
		return (int64)(Length / 4) * 3 - Padding;
	}
}

FString FBase64::Encode(const uint8* Source, uint32 Length)
{
	FString Result;
	Result.Reserve((int32)GetEncodedDataSize(Length));
	uint32 Index = 0;
	// Takes whole three-byte groups. For example, Length 5 runs once with Index 0, leaving Index 3
	// and two bytes for the tail.
	for (; Index + 2 < Length; Index += 3)
	{
		const uint32 Group = (uint32(Source[Index]) << 16) | (uint32(Source[Index + 1]) << 8) | Source[Index + 2];
		Result.AppendChar(GBase64Alphabet[(Group >> 18) & 63]);
		Result.AppendChar(GBase64Alphabet[(Group >> 12) & 63]);
		Result.AppendChar(GBase64Alphabet[(Group >> 6) & 63]);
		Result.AppendChar(GBase64Alphabet[Group & 63]);
	}
	const uint32 Left = Length - Index;
	if (Left > 0)
	{
		// Missing bytes count as zero. Two tail bytes give three letters and one '=', and one tail
		// byte gives two letters and two '='.
		const uint32 Group = (uint32(Source[Index]) << 16) | (Left == 2 ? uint32(Source[Index + 1]) << 8 : 0);
		Result.AppendChar(GBase64Alphabet[(Group >> 18) & 63]);
		Result.AppendChar(GBase64Alphabet[(Group >> 12) & 63]);
		Result.AppendChar(Left == 2 ? GBase64Alphabet[(Group >> 6) & 63] : '=');
		Result.AppendChar('=');
	}
	return Result;
}

FString FBase64::Encode(const TArray<uint8>& Source)
{
	return Encode(Source.GetData(), (uint32)Source.Num());
}

FString FBase64::Encode(const FString& Source)
{
	TArray<uint8> Bytes;
	Bytes.Reserve(Source.Len());
	for (int32 Index = 0; Index < Source.Len(); ++Index)
	{
		// Each character keeps only its low eight bits, so characters above 255 don't round-trip.
		Bytes.Add((uint8)Source[Index]);
	}
	return Encode(Bytes);
}

uint32 FBase64::GetDecodedDataSize(const FString& Source)
{
	const int64 Length = DecodedLength(*Source, (uint32)Source.Len());
	// A bad shape reports 0, the same as an empty text.
	return Length < 0 ? 0 : (uint32)Length;
}

bool FBase64::Decode(const TCHAR* Source, uint32 Length, uint8* Dest)
{
	// Dest must have room for this many bytes, since the loop writes one to three bytes per group.
	const int64 Expected = DecodedLength(Source, Length);
	if (Expected < 0)
	{
		return false;
	}
	uint32 Written = 0;
	for (uint32 Index = 0; Index < Length; Index += 4)
	{
		// Only the final group may carry padding; an '=' anywhere else fails DecodeCharacter.
		const bool bLast = Index + 4 == Length;
		int32 Values[4];
		int32 Padding = 0;
		for (int32 Offset = 0; Offset < 4; ++Offset)
		{
			const TCHAR Character = Source[Index + Offset];
			// Padding only closes the last group, and only its last one or two characters.
			if (Character == '=' && bLast && Offset >= 2 && (Offset == 3 || Source[Index + 3] == '='))
			{
				Values[Offset] = 0;
				++Padding;
				continue;
			}
			Values[Offset] = DecodeCharacter(Character);
			if (Values[Offset] < 0)
			{
				return false;
			}
		}
		// Four six-bit values make 24 bits. Padded letters add zeros, and the bytes they fill are
		// not written.
		const uint32 Group = (uint32(Values[0]) << 18) | (uint32(Values[1]) << 12) | (uint32(Values[2]) << 6) | uint32(Values[3]);
		Dest[Written++] = (uint8)(Group >> 16);
		// One '=' drops the third byte, and two drop the second as well.
		if (Padding < 2)
		{
			Dest[Written++] = (uint8)(Group >> 8);
		}
		if (Padding < 1)
		{
			Dest[Written++] = (uint8)Group;
		}
	}
	return true;
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& Dest)
{
	const int64 Expected = DecodedLength(*Source, (uint32)Source.Len());
	// Emptied first, so Dest is empty on every failure.
	Dest.Reset();
	if (Expected < 0)
	{
		return false;
	}
	// Sized from the padding count, which matches what Decode writes for text it accepts.
	Dest.SetNumUninitialized((int32)Expected);
	if (!Decode(*Source, (uint32)Source.Len(), Dest.GetData()))
	{
		Dest.Reset();
		return false;
	}
	return true;
}

bool FBase64::Decode(const FString& Source, FString& Dest)
{
	TArray<uint8> Bytes;
	Dest.Reset();
	if (!Decode(Source, Bytes))
	{
		return false;
	}
	Dest.Reserve(Bytes.Num());
	for (uint8 Byte : Bytes)
	{
		// Each byte becomes one character, the inverse of the string Encode.
		Dest.AppendChar((TCHAR)Byte);
	}
	return true;
}
