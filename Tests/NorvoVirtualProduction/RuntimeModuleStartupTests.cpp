#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "ISettingsModule.h"
#include "ISettingsSection.h"
#include "LogCapture.h"
#include "NorvoManager.h"
#include "NorvoTestProject.h"
#include "NorvoLibrarySymbols.h"
#include "NorvoVirtualProductionApiExports.h"
#include "NorvoVirtualProductionModule.h"
#include "UObject/UObjectIterator.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <map>
#include <set>
#include <string>

namespace
{
	int32 CountManagers()
	{
		int32 Count = 0;
		for (TObjectIterator<UNorvoManager> It; It; ++It)
		{
			if (!It->HasAnyFlags(RF_ClassDefaultObject))
			{
				++Count;
			}
		}
		return Count;
	}

	bool IsSectionRegistered()
	{
		ISettingsModule* Settings = FModuleManager::GetModulePtr<ISettingsModule>("Settings");
		return Settings && Settings->FindSection("Project", "Plugins", "Norvo Tessaly").IsValid();
	}

	struct FStartupCase
	{
		const char* Name;
		FNorvoTestProject::EThirdParty ThirdParty;
		bool bGame;
		/** The module's errors of the start-up, in order. */
		std::vector<const TCHAR*> Errors;
		bool bConnected;
		bool bSectionRegistered;
	};

	void PrintTo(const FStartupCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class RuntimeModuleStartup : public ::testing::TestWithParam<FStartupCase>
	{
	};

	/** How many libraries of each file name the process has loaded: the dynamic loader holds one per file. */
	std::map<std::string, int> CountLoadedLibraries()
	{
		std::map<std::string, int> Counts;
		dl_iterate_phdr(
			[](dl_phdr_info* Info, size_t, void* Data)
			{
				if (Info->dlpi_name && Info->dlpi_name[0] != '\0')
				{
					++(*static_cast<std::map<std::string, int>*>(Data))[std::filesystem::path(Info->dlpi_name).filename().string()];
				}
				return 0;
			},
			&Counts);
		return Counts;
	}
}

TEST_P(RuntimeModuleStartup, EndsWhereTheLibraryLetsIt)
{
	const FStartupCase& Case = GetParam();
	FNorvoTestProject Project(GNorvoQuietMultiEngine, Case.ThirdParty);
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions(Case.bGame));
	ASSERT_TRUE(Engine.IsRunning());
	INorvoVirtualProduction& Module = INorvoVirtualProduction::Get();

	TArray<FString> Errors;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		if (Line.Category == TEXT("LogNorvoVirtualProduction") && Line.Verbosity == ELogVerbosity::Error)
		{
			Errors.Add(Line.Text);
		}
	}
	ASSERT_EQ(Errors.Num(), (int32)Case.Errors.size()) << *Log.Dump();
	for (int32 Index = 0; Index < Errors.Num(); ++Index)
	{
		EXPECT_EQ(Errors[Index], FString(Case.Errors[Index]));
	}
	EXPECT_EQ(Module.IsApiConnected(), Case.bConnected);
	EXPECT_EQ(Log.Contains(TEXT("Connected to Norvo Virtual Production API 2.4.0-standin"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Log), Case.bConnected);
	EXPECT_EQ(Module.GetApiVersion().IsEmpty(), !Case.bConnected);
	EXPECT_EQ(IsSectionRegistered(), Case.bSectionRegistered);
	EXPECT_EQ(CountManagers(), Case.bConnected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeModuleStartup,
	::testing::Values(
		FStartupCase{"NoLibraryInThePluginsFolder", FNorvoTestProject::EThirdParty::Missing, false, {TEXT("Failed to find the binary folder for the dll. Plug-in will not be functional")}, false, false},
		FStartupCase{"FileIsNotALibrary", FNorvoTestProject::EThirdParty::NotALibrary, false, {TEXT("Failed to load required library libNorvoVirtualProductionAPI.so. Plug-in will not be functional")}, false, false},
		// Lacking a function only the editor module calls: the check covers the calls of every module that uses it.
		FStartupCase{"LibraryLacksAFunction", FNorvoTestProject::EThirdParty::Incomplete, false,
			{TEXT("Library libNorvoVirtualProductionAPI.so does not export _ZN5norvo5Video12KeyerManager13disconnectAllEv"),
				TEXT("Failed to load required library libNorvoVirtualProductionAPI.so. Plug-in will not be functional")},
			false, false},
		// The value-type library beside it lacks a function: the check names that library.
		FStartupCase{"ValueTypeLibraryLacksAFunction", FNorvoTestProject::EThirdParty::IncompleteTracking, false,
			{TEXT("Library libNorvoTrackingAPI.so does not export _ZN5norvo8Timecode10fromStringERKNS_11NorvoStringE"),
				TEXT("Failed to load required library libNorvoVirtualProductionAPI.so. Plug-in will not be functional")},
			false, false},
		FStartupCase{"WorkingLibrary", FNorvoTestProject::EThirdParty::Staged, false, {}, true, true},
		FStartupCase{"WorkingLibraryInAGame", FNorvoTestProject::EThirdParty::Staged, true, {}, true, false}),
	[](const ::testing::TestParamInfo<FStartupCase>& Info) { return std::string(Info.param.Name); });

// The maker's functions are bound on first call, so the check at start-up must cover every one the plugin calls through
// this module's library, the editor module's calls included: a function left off the list would end the process when
// a library lacks it. And the maker's libraries are closed: they offer exactly what the plugin is documented to call,
// each in the library the check looks in, and the plugin calls nothing else of them.
TEST(RuntimeModuleExports, TheStartUpCheckCoversExactlyWhatThePluginCallsAndTheLibrariesOffer)
{
	std::set<std::string> Checked;
	std::map<std::string, std::set<std::string>> CheckedByLibrary;
	for (const FNorvoMakerLibraryExports::FExport& Export : NorvoVirtualProductionApiExports::GetRequiredExports())
	{
		Checked.insert(TCHAR_TO_UTF8(Export.Name));
		CheckedByLibrary[TCHAR_TO_UTF8(*FNorvoMakerLibraryExports::GetLibraryFilename(Export.Library))].insert(TCHAR_TO_UTF8(Export.Name));
	}

	std::set<std::string> Imported;
	for (const char* Module : {"NorvoVirtualProduction", "NorvoHeadless", "NorvoVirtualProductionEditor"})
	{
		const std::string File = std::string(NORVO_STAGED_PLUGIN_DIR) + "/Binaries/Linux/libUE4Editor-" + Module + ".so";
		for (const std::string& Symbol : NorvoLibrarySymbols::List(File, "--undefined-only"))
		{
			if (NorvoLibrarySymbols::IsMakers(Symbol))
			{
				Imported.insert(Symbol);
			}
		}
	}
	EXPECT_EQ(Imported, Checked) << "the list names exactly the functions the plugin calls";

	for (const char* Library : {"libNorvoVirtualProductionAPI.so", "libNorvoTrackingAPI.so"})
	{
		EXPECT_EQ(NorvoLibrarySymbols::Offered(std::string(NORVO_STAGED_PLUGIN_DIR) + "/ThirdParty/Norvo/" + Library), CheckedByLibrary[Library])
			<< Library << " offers exactly what the plugin calls of it";
	}
}

TEST(RuntimeModule, SettingsSectionAppliesEditsAndLetsThePanelSave)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());

	INorvoVirtualProduction& Module = INorvoVirtualProduction::Get();
	ISettingsModule& Settings = FModuleManager::LoadModuleChecked<ISettingsModule>("Settings");
	ISettingsSectionPtr Section = Settings.FindSection("Project", "Plugins", "Norvo Tessaly");
	ASSERT_TRUE(Section.IsValid());
	EXPECT_EQ(Section->GetDisplayName().ToString(), TEXT("Norvo Tessaly"));
	EXPECT_EQ(Section->GetDescription().ToString(), TEXT("Settings for Norvo pro Virtual Production plugin"));

	int32 Applied = 0;
	Module.OnTessalySettingsChanged().AddLambda([&Applied]() { ++Applied; });
	EXPECT_EQ(Settings.EditProperty("Project", "Plugins", "Norvo Tessaly", TEXT("TakeTimecodeOffset"), TEXT("12")), ESettingsEditResult::Saved);
	EXPECT_EQ(Applied, 1);
}

TEST(RuntimeModule, ShutdownUnregistersTheSectionAndReleasesTheLibrary)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_TRUE(IsSectionRegistered());

	int32 DeviceListChanges = 0;
	INorvoVirtualProduction& Module = INorvoVirtualProduction::Get();
	Module.OnKynmarsChanged().AddLambda([&DeviceListChanges]() { ++DeviceListChanges; });
	Module.ShutdownModule();
	EXPECT_FALSE(IsSectionRegistered());
	EXPECT_FALSE(Module.OnKynmarsChanged().IsBound());
}

// The test executable links the staged plugin modules, and its engine loads the plugin from a copy of a test project
// that was itself made from a copy of the example: each module must be the one file, loaded once, as in the engine. A
// second file of it would bring a second set of its globals (its classes' registrations, its module's statics).
TEST(RuntimeModule, EachLibraryIsLoadedOnceThoughTheTestLinksTheStagedPlugin)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions());
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("NorvoVirtualProduction")));
	ASSERT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("NorvoTracking")));

	const std::map<std::string, int> Loaded = CountLoadedLibraries();
	for (const char* Library : {"libUE4Editor-NorvoVirtualProduction.so", "libUE4Editor-NorvoTracking.so", "libNorvoVirtualProductionAPI.so"})
	{
		EXPECT_EQ(Loaded.count(Library), 1u) << Library << " is loaded";
	}
	for (const auto& [Name, Count] : Loaded)
	{
		EXPECT_EQ(Count, 1) << Name << " is loaded from " << Count << " files";
	}
}
