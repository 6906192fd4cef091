#include "TextCase.h"
#include "Misc/CString.h"
#include <cwctype>
#include <locale.h>

namespace
{
	locale_t GetUnicodeLocale()
	{
		// Made once and kept for the life of the process; null when the system has no UTF-8 C locale.
		static const locale_t Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
		return Locale;
	}

	bool IsSurrogate(TCHAR Char)
	{
		return Char >= 0xD800 && Char <= 0xDFFF;
	}
}

TCHAR TextCase::ToUpper(TCHAR Char)
{
	const locale_t Locale = GetUnicodeLocale();
	if (Char < 0x80 || !Locale || IsSurrogate(Char))
	{
		return FChar::ToUpper(Char);
	}
	const wint_t Mapped = towupper_l((wint_t)Char, Locale);
	return Mapped <= 0xFFFF ? (TCHAR)Mapped : Char;
}

TCHAR TextCase::ToLower(TCHAR Char)
{
	const locale_t Locale = GetUnicodeLocale();
	if (Char < 0x80 || !Locale || IsSurrogate(Char))
	{
		return FChar::ToLower(Char);
	}
	const wint_t Mapped = towlower_l((wint_t)Char, Locale);
	return Mapped <= 0xFFFF ? (TCHAR)Mapped : Char;
}
