#include "PropertyText.h"
#include "Misc/Parse.h"

void PropertyText::AppendQuoted(FString& Out, const FString& Value)
{
	static const TArray<TCHAR> Escaped = {TEXT('"'), TEXT('\\'), TEXT('\n'), TEXT('\r'), TEXT('\t')};
	Out.AppendChar(TEXT('"'));
	Out += Value.ReplaceCharWithEscapedChar(&Escaped);
	Out.AppendChar(TEXT('"'));
}

const TCHAR* PropertyText::ReadQuoted(const TCHAR* Buffer, FString& Out)
{
	int32 Read = 0;
	return Buffer && FParse::QuotedString(Buffer, Out, &Read) ? Buffer + Read : nullptr;
}

const TCHAR* PropertyText::ReadToken(const TCHAR* Buffer, bool bDelimited, FString& Out)
{
	Buffer = SkipWhitespace(Buffer);
	const TCHAR* Start = Buffer;
	if (bDelimited)
	{
		int32 Depth = 0;
		while (*Buffer)
		{
			if (*Buffer == TEXT('"'))
			{
				FString Ignored;
				const TCHAR* AfterQuote = ReadQuoted(Buffer, Ignored);
				if (!AfterQuote)
				{
					return nullptr;
				}
				Buffer = AfterQuote;
				continue;
			}
			if (*Buffer == TEXT('('))
			{
				++Depth;
			}
			else if (*Buffer == TEXT(')'))
			{
				if (Depth == 0)
				{
					break;
				}
				--Depth;
			}
			else if (*Buffer == TEXT(',') && Depth == 0)
			{
				break;
			}
			++Buffer;
		}
	}
	else
	{
		while (*Buffer)
		{
			++Buffer;
		}
	}
	Out = FString((int32)(Buffer - Start), Start).TrimStartAndEnd();
	return Buffer;
}

const TCHAR* PropertyText::ReadString(const TCHAR* Buffer, bool bDelimited, FString& Out)
{
	const TCHAR* Start = SkipWhitespace(Buffer);
	if (*Start == TEXT('"'))
	{
		return ReadQuoted(Start, Out);
	}
	if (!bDelimited)
	{
		// A value standing alone (a config value, a parameter) is all of the text, spaces included.
		Out = FString(Buffer);
		return Buffer + FCString::Strlen(Buffer);
	}
	return ReadToken(Start, true, Out);
}

const TCHAR* PropertyText::SkipValue(const TCHAR* Buffer)
{
	FString Ignored;
	return ReadToken(Buffer, true, Ignored);
}

const TCHAR* PropertyText::ReadIdentifier(const TCHAR* Buffer, FString& Out, bool bAllowScope)
{
	Buffer = SkipWhitespace(Buffer);
	Out.Empty();
	while (*Buffer)
	{
		if (FChar::IsAlnum(*Buffer) || *Buffer == TEXT('_'))
		{
			Out.AppendChar(*Buffer++);
		}
		else if (bAllowScope && Buffer[0] == TEXT(':') && Buffer[1] == TEXT(':'))
		{
			Out += TEXT("::");
			Buffer += 2;
		}
		else
		{
			break;
		}
	}
	return Buffer;
}
