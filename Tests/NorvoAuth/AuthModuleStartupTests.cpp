#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "HAL/PlatformProcess.h"
#include "INorvoAuth.h"
#include "Interfaces/IPluginManager.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "NorvoAuthApiExports.h"
#include "NorvoAuthTestSupport.h"
#include <gtest/gtest.h>
#include <set>
#include <stdio.h>
#include <string>

namespace
{
	struct FStartupCase
	{
		const char* Name;
		FNorvoAuthTestProject::ELibrary Library;
		/** The LogNorvoAuth errors of the start-up, in order. */
		std::vector<const TCHAR*> Errors;
		bool bLoaded;
	};

	void PrintTo(const FStartupCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class AuthModuleStartup : public ::testing::TestWithParam<FStartupCase>
	{
	};

	/** The dynamic symbols of a shared library that nm lists with the given option. */
	std::set<std::string> ListSymbols(const std::string& Library, const char* Option)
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
}

TEST_P(AuthModuleStartup, LoadsTheTokenClientOrSaysWhyNot)
{
	const FStartupCase& Case = GetParam();
	FNorvoAuthTestProject Project(Case.Library);
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());

	TArray<FString> Errors;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == TEXT("LogNorvoAuth") && Line.Verbosity == ELogVerbosity::Error)
		{
			Errors.Add(Line.Text);
		}
	}
	ASSERT_EQ(Errors.Num(), (int32)Case.Errors.size()) << *Log.Dump();
	for (int32 Index = 0; Index < Errors.Num(); ++Index)
	{
		EXPECT_EQ(Errors[Index], FString(Case.Errors[Index]));
	}

	const INorvoAuth* Module = INorvoAuth::GetIfLoaded();
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(Module->IsAPILoaded(), Case.bLoaded);

	// The library's own folder is on the search path whatever became of the library.
	if (Case.Library != FNorvoAuthTestProject::ELibrary::Staged)
	{
		TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("NorvoTessaly"));
		ASSERT_TRUE(Plugin.IsValid());
		const FString Folder = FPaths::ConvertRelativePathToFull(Plugin->GetBaseDir() / TEXT("ThirdParty/Norvo"));
		bool bPushed = false;
		for (const FString& Pushed : FPlatformProcess::GetDllDirectories())
		{
			bPushed = bPushed || FPaths::IsSamePath(Pushed, Folder);
		}
		EXPECT_TRUE(bPushed) << TCHAR_TO_UTF8(*FString::Join(FPlatformProcess::GetDllDirectories(), TEXT(", ")));
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthModuleStartup,
	::testing::Values(
		FStartupCase{"WorkingLibrary", FNorvoAuthTestProject::ELibrary::Staged, {}, true},
		FStartupCase{"FolderWithoutTheLibrary", FNorvoAuthTestProject::ELibrary::Missing,
			{TEXT("Failed to find the binary folder for the dll. Plug-in will not be functional")}, false},
		FStartupCase{"FileIsNotALibrary", FNorvoAuthTestProject::ELibrary::NotALibrary,
			{TEXT("Failed to load required library libNorvoAuthAPI.so. Plug-in will not be functional")}, false},
		FStartupCase{"LibraryLacksAFunction", FNorvoAuthTestProject::ELibrary::Incomplete,
			{TEXT("Library libNorvoAuthAPI.so does not export _ZN5norvo9NorvoAuth22convertAccessTokenLensEPKcS2_St8functionIFbiRKNS_11NorvoStringEEE"),
				TEXT("Failed to load required library libNorvoAuthAPI.so. Plug-in will not be functional")},
			false}),
	[](const ::testing::TestParamInfo<FStartupCase>& Info) { return std::string(Info.param.Name); });

// The module binds the maker's functions on first call, so the check at start-up must cover every one it calls: a
// function left off the list would end the process when a library lacks it.
TEST(AuthModuleExports, TheStartUpCheckCoversEveryFunctionTheModuleCalls)
{
	const std::string Module = std::string(NORVO_STAGED_PLUGIN_DIR) + "/Binaries/Linux/UE4Editor-NorvoAuth.so";
	const std::string Library = std::string(NORVO_STAGED_PLUGIN_DIR) + "/ThirdParty/Norvo/libNorvoAuthAPI.so";
	std::set<std::string> Checked;
	for (const FString& Export : NorvoAuthApiExports::GetRequiredExports())
	{
		Checked.insert(TCHAR_TO_UTF8(*Export));
	}

	int32 Imported = 0;
	for (const std::string& Symbol : ListSymbols(Module, "--undefined-only"))
	{
		if (Symbol.find("5norvo") != std::string::npos)
		{
			++Imported;
			EXPECT_EQ(Checked.count(Symbol), 1u) << Symbol << " is called but not checked at start-up";
		}
	}
	EXPECT_EQ(Imported, (int32)Checked.size());

	// And the maker's library (with the value-type library it depends on) offers them all.
	std::set<std::string> Offered = ListSymbols(Library, "--defined-only");
	for (const std::string& Symbol : ListSymbols(std::string(NORVO_STAGED_PLUGIN_DIR) + "/ThirdParty/Norvo/libNorvoTrackingAPI.so", "--defined-only"))
	{
		Offered.insert(Symbol);
	}
	for (const std::string& Symbol : Checked)
	{
		EXPECT_EQ(Offered.count(Symbol), 1u) << Symbol;
	}
}
