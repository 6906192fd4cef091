/*
 * Formats printf-style into UTF-16 text. FormatInto walks the format, parsing the flags, width,
 * precision and length of each directive. It rebuilds numeric and pointer directives as narrow C
 * directives and runs them through snprintf in AppendC. It handles %c and %s itself, so strings
 * are TCHAR and padding counts characters. GetVarArgs copies the result into a caller's buffer,
 * and PrintfImpl wraps it in an FString.
 */
#include "Containers/UnrealString.h"
#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
	/** Formats one C conversion, however long its output, and appends it widened. */
	template <typename ValueType>
	void AppendC(std::u16string& Out, const std::string& Directive, ValueType Value)
	{
		char Small[128];
		// snprintf returns the full length needed, so a result of 128 bytes or more is formatted
		// again into a string of exactly that size; a result of 0 or less appends nothing.
		const int Needed = snprintf(Small, sizeof(Small), Directive.c_str(), Value);
		if (Needed <= 0)
		{
			return;
		}
		if (Needed < (int)sizeof(Small))
		{
			Out.append(Small, Small + Needed);
			return;
		}
		std::string Large((size_t)Needed + 1, '\0');
		snprintf(&Large[0], Large.size(), Directive.c_str(), Value);
		Out.append(Large.begin(), Large.begin() + Needed);
	}

	/**
	 * The engine's printf: %s takes a TCHAR* and pads by characters; numeric conversions follow C, so widths,
	 * precision and flags behave as in C's printf.
	 */
	void FormatInto(std::u16string& Out, const TCHAR* Fmt, va_list Args)
	{
		while (*Fmt)
		{
			if (*Fmt != '%')
			{
				Out.push_back(*Fmt++);
				continue;
			}
			const TCHAR* SpecStart = Fmt++;
			if (*Fmt == '%')
			{
				Out.push_back('%');
				++Fmt;
				continue;
			}
			std::string Flags;
			while (*Fmt == '-' || *Fmt == '+' || *Fmt == ' ' || *Fmt == '#' || *Fmt == '0')
			{
				Flags.push_back((char)*Fmt++);
			}
			int Width = -1;
			if (*Fmt == '*')
			{
				// A negative '*' width means left-justify with its absolute value, as in C.
				Width = va_arg(Args, int);
				if (Width < 0)
				{
					Flags.push_back('-');
					Width = -Width;
				}
				++Fmt;
			}
			else if (*Fmt >= '0' && *Fmt <= '9')
			{
				Width = 0;
				while (*Fmt >= '0' && *Fmt <= '9')
				{
					Width = Width * 10 + (*Fmt++ - '0');
				}
			}
			int Precision = -1;
			if (*Fmt == '.')
			{
				++Fmt;
				Precision = 0;
				if (*Fmt == '*')
				{
					// A negative '*' precision leaves Precision below zero, so it later counts as
					// absent, as in C.
					Precision = va_arg(Args, int);
					++Fmt;
				}
				else
				{
					while (*Fmt >= '0' && *Fmt <= '9')
					{
						Precision = Precision * 10 + (*Fmt++ - '0');
					}
				}
			}
			std::string Length;
			while (*Fmt == 'h' || *Fmt == 'l' || *Fmt == 'z' || *Fmt == 'j' || *Fmt == 'L' || *Fmt == 'I' || *Fmt == 't')
			{
				if (*Fmt == 'I')
				{
					// Windows-style %I64d.
					++Fmt;
					// An 'I' not followed by "64" is dropped and the scan goes on.
					if (Fmt[0] == '6' && Fmt[1] == '4')
					{
						Fmt += 2;
						Length = "ll";
					}
					continue;
				}
				Length.push_back((char)*Fmt++);
			}
			const TCHAR Conversion = *Fmt;
			if (Conversion == 0)
			{
				// A lone '%' at the end is printed as it stands.
				Out.append(SpecStart, Fmt);
				break;
			}
			++Fmt;

			// "%-08.3f" yields Flags "-0", Width 8 and Precision 3, so the Directive so far is
			// "%-08.3".
			std::string Directive = "%" + Flags;
			if (Width >= 0)
			{
				Directive += std::to_string(Width);
			}
			if (Precision >= 0)
			{
				Directive += "." + std::to_string(Precision);
			}

			switch (Conversion)
			{
				case 'd':
				case 'i':
				case 'u':
				case 'x':
				case 'X':
				case 'o':
				{
					// j maps to ll, while z and t map to l, so "%zu" becomes "%lu"; h and hh still
					// read an int because of argument promotion.
					const std::string FullDirective = Directive + (Length == "ll" || Length == "j" ? "ll" : (Length == "l" || Length == "z" || Length == "t" ? "l" : (Length == "h" ? "h" : (Length == "hh" ? "hh" : "")))) + (char)Conversion;
					if (Length == "ll" || Length == "j")
					{
						AppendC(Out, FullDirective, va_arg(Args, long long));
					}
					else if (Length == "l" || Length == "z" || Length == "t")
					{
						AppendC(Out, FullDirective, va_arg(Args, long));
					}
					else
					{
						AppendC(Out, FullDirective, va_arg(Args, int));
					}
					continue;
				}
				case 'f':
				case 'F':
				case 'g':
				case 'G':
				case 'e':
				case 'E':
				case 'a':
				case 'A':
				{
					if (Length == "L")
					{
						// Only L reads a long double; float arguments arrive promoted to double.
						AppendC(Out, Directive + "L" + (char)Conversion, va_arg(Args, long double));
					}
					else
					{
						AppendC(Out, Directive + (char)Conversion, va_arg(Args, double));
					}
					continue;
				}
				case 'p':
				{
					AppendC(Out, Directive + "p", va_arg(Args, void*));
					continue;
				}
				case 'c':
				{
					// The promoted int is cut to one UTF-16 unit and padded with spaces up to
					// Width.
					std::u16string Text(1, (TCHAR)va_arg(Args, int));
					const bool bLeft = Flags.find('-') != std::string::npos;
					const int Pad = Width > 1 ? Width - 1 : 0;
					if (!bLeft)
					{
						Out.append(Pad, ' ');
					}
					Out += Text;
					if (bLeft)
					{
						Out.append(Pad, ' ');
					}
					continue;
				}
				case 's':
				case 'S':
				{
					std::u16string Text;
					// %S and %hs read a narrow string and widen each byte as an unsigned value; a
					// null pointer prints "(null)".
					if (Conversion == 'S' || Length == "h")
					{
						const char* Narrow = va_arg(Args, const char*);
						for (const char* Cursor = Narrow ? Narrow : "(null)"; *Cursor; ++Cursor)
						{
							Text.push_back((TCHAR)(uint8)*Cursor);
						}
					}
					else
					{
						const TCHAR* Wide = va_arg(Args, const TCHAR*);
						Text = Wide ? Wide : u"(null)";
					}
					// Precision cuts to that many UTF-16 units, then Width pads: "%5s" with "ab"
					// gives "   ab", and "%-5s" gives "ab   ".
					if (Precision >= 0 && (int)Text.size() > Precision)
					{
						Text.resize(Precision);
					}
					const bool bLeft = Flags.find('-') != std::string::npos;
					const int Pad = Width > (int)Text.size() ? Width - (int)Text.size() : 0;
					if (!bLeft)
					{
						Out.append(Pad, ' ');
					}
					Out += Text;
					if (bLeft)
					{
						Out.append(Pad, ' ');
					}
					continue;
				}
				default:
				{
					// Unknown conversion: print it as written so the mistake is visible.
					Out.append(SpecStart, Fmt);
					continue;
				}
			}
		}
	}
}

int32 FCString::GetVarArgs(TCHAR* Dest, SIZE_T DestSize, const TCHAR*& Fmt, va_list ArgPtr)
{
	std::u16string Result;
	va_list Copy;
	// Formatting a copy leaves the caller's va_list unconsumed.
	va_copy(Copy, ArgPtr);
	FormatInto(Result, Fmt, Copy);
	va_end(Copy);
	if (DestSize == 0)
	{
		return -1;
	}
	// Copies at most DestSize - 1 units and always terminates: "hello" with DestSize 4 writes
	// "hel" and returns -1.
	const SIZE_T Count = Result.size() < DestSize ? Result.size() : DestSize - 1;
	for (SIZE_T i = 0; i < Count; ++i)
	{
		Dest[i] = Result[i];
	}
	Dest[Count] = 0;
	return Result.size() < DestSize ? (int32)Result.size() : -1;
}

FString FString::PrintfImpl(const TCHAR* Fmt, ...)
{
	std::u16string Result;
	va_list Args;
	va_start(Args, Fmt);
	// A null Fmt formats as an empty string.
	FormatInto(Result, Fmt ? Fmt : TEXT(""), Args);
	va_end(Args);
	return FString((int32)Result.size(), Result.c_str());
}
