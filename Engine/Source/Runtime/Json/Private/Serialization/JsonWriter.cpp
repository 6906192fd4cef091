#include "Serialization/JsonWriter.h"

FString EscapeJsonString(const FString& StringVal)
{
	FString Result;
	Result.Reserve(StringVal.Len() + 2);
	Result.AppendChar(TEXT('"'));
	for (const TCHAR* Char = *StringVal; *Char; ++Char)
	{
		switch (*Char)
		{
			case TEXT('\\'): Result += TEXT("\\\\"); break;
			case TEXT('\n'): Result += TEXT("\\n"); break;
			case TEXT('\t'): Result += TEXT("\\t"); break;
			case TEXT('\b'): Result += TEXT("\\b"); break;
			case TEXT('\f'): Result += TEXT("\\f"); break;
			case TEXT('\r'): Result += TEXT("\\r"); break;
			case TEXT('\"'): Result += TEXT("\\\""); break;
			default:
				if (*Char < TCHAR(0x20))
				{
					Result += FString::Printf(TEXT("\\u%04x"), (uint32)*Char);
				}
				else
				{
					Result.AppendChar(*Char);
				}
		}
	}
	Result.AppendChar(TEXT('"'));
	return Result;
}
