/*
 * Tests the NorvoAuth module's start-up against the maker's auth library. The parameterised test
 * starts a test engine in a project whose library is staged, missing, not a library, or lacking a
 * function. It then compares the LogNorvoAuth error lines in order and checks IsAPILoaded. When
 * the library is not staged, it also checks that the library's ThirdParty folder was put on the
 * DLL search path. The exports test compares the maker's symbols the built module imports with the
 * start-up check's list, and the auth library's offered symbols with that list's auth entries.
 */
#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "HAL/PlatformProcess.h"
#include "INorvoAuth.h"
#include "Interfaces/IPluginManager.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "NorvoAuthApiExports.h"
#include "NorvoAuthTestSupport.h"
#include "NorvoLibrarySymbols.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
	// Name also becomes the gtest case name through the lambda at the instantiation; bLoaded is
	// what IsAPILoaded must report after start-up.
	struct FStartupCase
	{
		const char* Name;
		FNorvoAuthTestProject::ELibrary Library;
		/** The LogNorvoAuth errors of the start-up, in order. */
		std::vector<const TCHAR*> Errors;
		bool bLoaded;
	};

	// Lets gtest print a failing case by its name rather than as raw bytes.
	void PrintTo(const FStartupCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class AuthModuleStartup : public ::testing::TestWithParam<FStartupCase>
	{
	};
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
	// An ASSERT, so the index loop below never reads past either list; the log dump shows every
	// captured line on a mismatch.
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
			// Any entry matching the folder sets the flag; IsSamePath compares them as paths, not
			// as exact text.
			bPushed = bPushed || FPaths::IsSamePath(Pushed, Folder);
		}
		EXPECT_TRUE(bPushed) << TCHAR_TO_UTF8(*FString::Join(FPlatformProcess::GetDllDirectories(), TEXT(", ")));
	}
}

// The error texts must match exactly and in order; the Incomplete case logs the missing symbol
// before the general load failure.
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
// function left off the list would end the process when a library lacks it. And the token client is closed: it offers
// exactly what the module is documented to call of it.
TEST(AuthModuleExports, TheStartUpCheckCoversExactlyWhatTheModuleCallsAndTheLibraryOffers)
{
	const std::string Module = std::string(NORVO_STAGED_PLUGIN_DIR) + "/Binaries/Linux/libUE4Editor-NorvoAuth.so";
	std::set<std::string> Checked;
	std::set<std::string> CheckedInAuth;
	for (const FNorvoMakerLibraryExports::FExport& Export : NorvoAuthApiExports::GetRequiredExports())
	{
		Checked.insert(TCHAR_TO_UTF8(Export.Name));
		if (FNorvoMakerLibraryExports::GetLibraryFilename(Export.Library) == TEXT("libNorvoAuthAPI.so"))
		{
			CheckedInAuth.insert(TCHAR_TO_UTF8(Export.Name));
		}
	}

	std::set<std::string> Imported;
	// Lists only the module's undefined symbols and keeps the maker's, so the set holds what the
	// module needs from the maker's libraries.
	for (const std::string& Symbol : NorvoLibrarySymbols::List(Module, "--undefined-only"))
	{
		if (NorvoLibrarySymbols::IsMakers(Symbol))
		{
			Imported.insert(Symbol);
		}
	}
	// Set equality fails both ways: an import the check skips, or a checked name the module no
	// longer imports.
	EXPECT_EQ(Imported, Checked);
	// Compared with only the entries whose library file is libNorvoAuthAPI.so, since the other
	// entries belong to other libraries.
	EXPECT_EQ(NorvoLibrarySymbols::Offered(std::string(NORVO_STAGED_PLUGIN_DIR) + "/ThirdParty/Norvo/libNorvoAuthAPI.so"), CheckedInAuth);
}
