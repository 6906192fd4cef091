/*
 * Decodes a request target's path, the part before the first '?', by turning each "%XX" escape
 * into its byte, and refuses a stray '%', an escaped control byte or an empty path with a reason.
 * EncodePath writes a decoded path back, escaping every byte that is not printable ASCII or is
 * '%', '?' or '#', so the library's decoding gives back those bytes.
 */
#include "RemoteControlRequestTarget.h"
#include "Misc/Parse.h"

namespace
{
	bool IsEscapeDigit(char Char)
	{
		return FChar::IsHexDigit((TCHAR)(unsigned char)Char);
	}

	FString QuotedEscape(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str())).ReplaceCharWithEscapedChar();
	}
}

bool RemoteControlRequestTarget::DecodePath(const std::string& Target, std::string& OutPath, FString& OutReason)
{
	// find gives npos when there is no '?', and Min clamps it to the size: "/remote/info?x=1"
	// gives 12, "/remote/info" gives its whole length.
	const size_t PathEnd = FMath::Min(Target.find('?'), Target.size());
	OutPath.clear();
	// A target such as "?a" has PathEnd 0.
	if (PathEnd == 0)
	{
		OutReason = TEXT("The request's target has no path before its query.");
		return false;
	}
	OutPath.reserve(PathEnd);
	for (size_t Index = 0; Index < PathEnd; ++Index)
	{
		if (Target[Index] != '%')
		{
			OutPath.push_back(Target[Index]);
			continue;
		}
		// The escape's digits are the path's: a '?' ends the path, and a "%4?" is no escape.
		if (Index + 2 >= PathEnd || !IsEscapeDigit(Target[Index + 1]) || !IsEscapeDigit(Target[Index + 2]))
		{
			// The quoted piece is at most three characters and stops at the path's end, so "/a%4"
			// quotes "%4".
			OutReason = FString::Printf(TEXT("The request's target holds a '%%' that starts no escape of two hex digits ('%s')."),
				*QuotedEscape(Target.substr(Index, FMath::Min<size_t>(3, PathEnd - Index))));
			return false;
		}
		// Either case of hex digit: "%2f" and "%2F" both give 2*16+15 = 47, the byte '/'.
		const unsigned char Byte = (unsigned char)(FParse::HexDigit((TCHAR)(unsigned char)Target[Index + 1]) * 16 + FParse::HexDigit((TCHAR)(unsigned char)Target[Index + 2]));
		// Bytes 0x00 to 0x1F and 0x7F are refused; bytes from 0x80 up are kept.
		if (Byte < 0x20 || Byte == 0x7F)
		{
			OutReason = FString::Printf(TEXT("The request's target escapes a control character ('%s')."), *QuotedEscape(Target.substr(Index, 3)));
			return false;
		}
		OutPath.push_back((char)Byte);
		// Skips the two digits; the loop's own increment then moves past the escape.
		Index += 2;
	}
	return true;
}

std::string RemoteControlRequestTarget::EncodePath(const std::string& Path)
{
	static const char Digits[] = "0123456789ABCDEF";
	std::string Encoded;
	Encoded.reserve(Path.size());
	for (const char Char : Path)
	{
		const unsigned char Byte = (unsigned char)Char;
		// Kept as they are: '!' through '~' except '%', '?' and '#'. A blank becomes "%20", a byte
		// 0xE9 becomes "%E9".
		if (Byte > ' ' && Byte < 0x7F && Byte != '%' && Byte != '?' && Byte != '#')
		{
			Encoded.push_back(Char);
		}
		else
		{
			Encoded.push_back('%');
			// High nibble first, then low, in upper-case digits.
			Encoded.push_back(Digits[Byte >> 4]);
			Encoded.push_back(Digits[Byte & 15]);
		}
	}
	return Encoded;
}
