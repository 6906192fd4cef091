#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "ISettingsModule.h"
#include "ISettingsSection.h"
#include "LogCapture.h"
#include "NorvoManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionModule.h"
#include "UObject/UObjectIterator.h"
#include <gtest/gtest.h>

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
		const TCHAR* ExpectedError;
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
}

TEST_P(RuntimeModuleStartup, EndsWhereTheLibraryLetsIt)
{
	const FStartupCase& Case = GetParam();
	FNorvoTestProject Project(GNorvoQuietMultiEngine, Case.ThirdParty);
	FLogCapture Log;
	FScopedTestEngine Engine(Project.MakeOptions(Case.bGame));
	ASSERT_TRUE(Engine.IsRunning());
	INorvoVirtualProduction& Module = INorvoVirtualProduction::Get();

	const TArray<FCapturedLogLine> Lines = Log.GetLines();
	const int32 Errors = Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProduction"));
	if (Case.ExpectedError)
	{
		EXPECT_EQ(Errors, 1) << *Log.Dump();
		EXPECT_TRUE(Log.Contains(Case.ExpectedError, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << *Log.Dump();
	}
	else
	{
		EXPECT_EQ(Errors, 0) << *Log.Dump();
	}
	EXPECT_EQ(Module.IsApiConnected(), Case.bConnected);
	EXPECT_EQ(Log.Contains(TEXT("Connected to Norvo Virtual Production API 2.4.0-standin"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Log), Case.bConnected);
	EXPECT_EQ(Module.GetApiVersion().IsEmpty(), !Case.bConnected);
	EXPECT_EQ(IsSectionRegistered(), Case.bSectionRegistered);
	EXPECT_EQ(CountManagers(), Case.bConnected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeModuleStartup,
	::testing::Values(
		FStartupCase{"NoThirdPartyFolder", FNorvoTestProject::EThirdParty::Missing, false, TEXT("Failed to find the binary folder for the dll. Plug-in will not be functional"), false, false},
		FStartupCase{"FileIsNotALibrary", FNorvoTestProject::EThirdParty::NotALibrary, false, TEXT("Failed to load required library libNorvoVirtualProductionAPI.so. Plug-in will not be functional"), false, false},
		FStartupCase{"WorkingLibrary", FNorvoTestProject::EThirdParty::Copied, false, nullptr, true, true},
		FStartupCase{"WorkingLibraryInAGame", FNorvoTestProject::EThirdParty::Copied, true, nullptr, true, false}),
	[](const ::testing::TestParamInfo<FStartupCase>& Info) { return std::string(Info.param.Name); });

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
