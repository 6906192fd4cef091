#pragma once

#include <stdio.h>

#include <set>
#include <string>

/** What a shared library exports or imports, as nm lists its dynamic symbols: for checking the maker's closed interfaces. */
namespace NorvoLibrarySymbols
{

/** The dynamic symbols of a shared library that nm lists with the given option ("--defined-only", "--undefined-only"). */
inline std::set<std::string> List(const std::string& Library, const char* Option)
{
	std::set<std::string> Symbols;
	const std::string Command = "nm -D " + std::string(Option) + " '" + Library + "'";
	FILE* Pipe = popen(Command.c_str(), "r");
	if (!Pipe)
	{
		return Symbols;
	}
	char Line[4096];
	while (fgets(Line, sizeof(Line), Pipe))
	{
		std::string Text(Line);
		while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
		{
			Text.pop_back();
		}
		const size_t Space = Text.find_last_of(' ');
		Symbols.insert(Space == std::string::npos ? Text : Text.substr(Space + 1));
	}
	pclose(Pipe);
	return Symbols;
}

inline bool StartsWith(const std::string& Text, const char* Prefix)
{
	return Text.rfind(Prefix, 0) == 0;
}

/** Whether a symbol belongs to the maker's namespace: a function, or a class's type information or table. */
inline bool IsMakers(const std::string& Symbol)
{
	for (const char* Prefix : {"_ZN5norvo", "_ZNK5norvo", "_ZTIN5norvo", "_ZTSN5norvo", "_ZTVN5norvo"})
	{
		if (StartsWith(Symbol, Prefix))
		{
			return true;
		}
	}
	return false;
}

/**
 * What a library offers of its own: every symbol it exports but the instantiations of the C++ library that every
 * library using it exports alike, and what the linker defines in every library; each constructor and destructor under
 * the one name its callers bind.
 */
inline std::set<std::string> Offered(const std::string& Library)
{
	std::set<std::string> Own;
	for (std::string Symbol : List(Library, "--defined-only"))
	{
		bool bNotItsOwn = false;
		// clang also exports the iterator comparisons of __gnu_cxx that a library's code did not inline.
		for (const char* Prefix : {"_ZNSt", "_ZNKSt", "_ZSt", "_ZZNSt", "_ZZNKSt", "_ZTISt", "_ZTSSt", "_ZTVSt", "_ZTINSt", "_ZTSNSt",
				 "_ZTVNSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx", "_ZTIN9__gnu_cxx", "_ZTSN9__gnu_cxx", "_ZTVN9__gnu_cxx", "_ZGVZNSt"})
		{
			bNotItsOwn = bNotItsOwn || StartsWith(Symbol, Prefix);
		}
		// The section bounds some linkers define in every library they make (lld when clang drives it with libc++).
		for (const char* LinkerDefined : {"__bss_start", "_edata", "_end"})
		{
			bNotItsOwn = bNotItsOwn || Symbol == LinkerDefined;
		}
		if (bNotItsOwn)
		{
			continue;
		}
		for (const char* Variant : {"C2E", "D2E"})
		{
			const size_t At = Symbol.find(Variant);
			if (IsMakers(Symbol) && At != std::string::npos)
			{
				Symbol[At + 1] = '1';
			}
		}
		Own.insert(Symbol);
	}
	return Own;
}

} // namespace NorvoLibrarySymbols
