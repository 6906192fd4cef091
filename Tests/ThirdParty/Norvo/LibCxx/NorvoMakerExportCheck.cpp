// The export tables of the plugin's start-up checks against the maker's libraries built with the C++ library this
// program is built with: every name of the tables is found by the modules' own check in the library its table names,
// the libraries offer exactly what the tables name, and each callback's std::function is spelt as this C++ library
// spells it. The plain build runs it with libstdc++; LibCxxExportTests builds it, the tables and the maker's libraries
// with libc++, as a 4.27 editor builds the modules on Linux.
//
//   NorvoMakerExportCheck <folder of the maker's libraries> --expect=libc++|libstdc++
#include "NorvoAuthApiExports.h"
#include "NorvoVirtualProductionApiExports.h"
#include "../NorvoLibrarySymbols.h"

#include <functional>
#include <map>
#include <set>
#include <stdio.h>
#include <string.h>
#include <string>
#include <typeinfo>

namespace
{
#if defined(_LIBCPP_VERSION)
const char* const ThisLibrary = "libc++";
#else
const char* const ThisLibrary = "libstdc++";
#endif

struct FCheckCount
{
	int Passed = 0;
	int Failed = 0;

	void Judge(bool bPassed, const std::string& What)
	{
		printf("%s %s\n", bPassed ? "ok    " : "FAILED", What.c_str());
		(bPassed ? Passed : Failed) += 1;
	}
};

/** How this C++ library mangles std::function as a parameter type: "St8function" (std) or "NSt3__18function" (std::__1). */
std::string GetStdFunctionSpelling()
{
	// The type's name is its mangling, as a parameter's; the compiler gives it, so it is never written here by hand.
	const std::string Name = typeid(std::function<void()>).name();
	return Name.substr(0, Name.find("8function") + strlen("8function"));
}
}

int main(int ArgumentCount, char** Arguments)
{
	if (ArgumentCount != 3 || std::string(Arguments[2]).rfind("--expect=", 0) != 0)
	{
		fprintf(stderr, "usage: %s <folder of the maker's libraries> --expect=libc++|libstdc++\n", Arguments[0]);
		return 2;
	}
	const std::string Folder = Arguments[1];
	const std::string Expected = std::string(Arguments[2]).substr(strlen("--expect="));
	FCheckCount Count;
	Count.Judge(Expected == ThisLibrary, std::string("built with ") + ThisLibrary + ", as expected: " + Expected);

	const std::string Spelling = GetStdFunctionSpelling();
	std::map<std::string, std::set<std::string>> NamedByLibrary;
	int Callbacks = 0;
	for (const TArray<FNorvoMakerLibraryExports::FExport>* Exports :
		{&NorvoVirtualProductionApiExports::GetRequiredExports(), &NorvoAuthApiExports::GetRequiredExports()})
	{
		for (const FNorvoMakerLibraryExports::FExport& Export : *Exports)
		{
			const std::string Library = TCHAR_TO_UTF8(*FNorvoMakerLibraryExports::GetLibraryFilename(Export.Library));
			const std::string Name = TCHAR_TO_UTF8(Export.Name);
			NamedByLibrary[Library].insert(Name);
			// The module's own check, one name at a time, so that each missing one is reported.
			FString LackingLibrary;
			FString MissingExport;
			const bool bMissing = FNorvoMakerLibraryExports::FindMissing({Export}, FString(Folder.c_str()), LackingLibrary, MissingExport);
			Count.Judge(!bMissing, Library + " exports " + Name);
			if (Name.find("8functionI") != std::string::npos)
			{
				++Callbacks;
				Count.Judge(Name.find(Spelling + "I") != std::string::npos, Name + " spells std::function as " + ThisLibrary + " does (" + Spelling + ")");
			}
		}
	}
	// The maker's API passes callbacks: a table without one would have judged no spelling at all.
	Count.Judge(Callbacks > 0, std::to_string(Callbacks) + " functions that take a callback");

	for (const char* Library : {"libNorvoVirtualProductionAPI.so", "libNorvoTrackingAPI.so", "libNorvoAuthAPI.so"})
	{
		const std::set<std::string> Offered = NorvoLibrarySymbols::Offered(Folder + "/" + Library);
		Count.Judge(!Offered.empty() && Offered == NamedByLibrary[Library], std::string(Library) + " offers exactly what the tables name");
		for (const std::string& Symbol : Offered)
		{
			if (NamedByLibrary[Library].count(Symbol) == 0)
			{
				printf("       offered but in no table: %s\n", Symbol.c_str());
			}
		}
	}

	printf("%d passed, %d failed\n", Count.Passed, Count.Failed);
	return Count.Failed == 0 && Count.Passed > 0 ? 0 : 1;
}
