#include "CoreMinimal.h"
#include "Interfaces/IPluginManager.h"
#include "Interfaces/IProjectManager.h"
#include "LogCapture.h"
#include "ModuleManifestFiles.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "PluginDescriptor.h"
#include "ProjectDescriptor.h"
#include "StagedPluginInstall.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	FString StagedPluginDir()
	{
		FString Dir = UTF8_TO_TCHAR(GetStagedPluginDir().c_str());
		FPaths::NormalizeDirectoryName(Dir);
		return Dir;
	}

	/** A project in a temporary folder, made the running project. */
	FString MakeProject(const FTestTempDirectory& Temp, const TCHAR* ProjectJson)
	{
		const FString ProjectFile = UTF8_TO_TCHAR((Temp / "Test/Test.uproject").c_str());
		EXPECT_TRUE(FFileHelper::SaveStringToFile(ProjectJson, *ProjectFile));
		FPaths::SetProjectFilePath(ProjectFile);
		EXPECT_TRUE(IProjectManager::Get().LoadProjectFile(ProjectFile));
		return ProjectFile;
	}
}

TEST(PluginDescriptor, StagedDescriptorDeclaresTheModulesInTheirPhases)
{
	FPluginDescriptor Descriptor;
	FText FailReason;
	ASSERT_TRUE(Descriptor.Load(StagedPluginDir() / TEXT("NorvoTessaly.uplugin"), FailReason)) << *FailReason.ToString();
	EXPECT_EQ(Descriptor.FileVersion, 3);
	EXPECT_EQ(Descriptor.FriendlyName, TEXT("Norvo Tessaly"));
	EXPECT_TRUE(Descriptor.bCanContainContent);

	struct FExpected
	{
		const TCHAR* Name;
		EHostType::Type Type;
		ELoadingPhase::Type Phase;
	};
	// The tracking companion starts before the runtime module, which the headless and editor modules build on.
	const FExpected Expected[] = {
		{TEXT("NorvoTracking"), EHostType::Runtime, ELoadingPhase::PreDefault},
		{TEXT("NorvoLensDistortion"), EHostType::Runtime, ELoadingPhase::PreDefault},
		{TEXT("NorvoVirtualProduction"), EHostType::Runtime, ELoadingPhase::Default},
		{TEXT("NorvoHeadless"), EHostType::Runtime, ELoadingPhase::Default},
		{TEXT("NorvoAuth"), EHostType::Runtime, ELoadingPhase::Default},
		{TEXT("NorvoVirtualProductionEditor"), EHostType::Editor, ELoadingPhase::PostEngineInit},
	};
	ASSERT_EQ(Descriptor.Modules.Num(), (int32)UE_ARRAY_COUNT(Expected));
	for (int32 Index = 0; Index < Descriptor.Modules.Num(); ++Index)
	{
		const FModuleDescriptor& Module = Descriptor.Modules[Index];
		EXPECT_EQ(Module.Name, FName(Expected[Index].Name));
		EXPECT_EQ(Module.Type, Expected[Index].Type) << Expected[Index].Name;
		EXPECT_EQ(Module.LoadingPhase, Expected[Index].Phase) << Expected[Index].Name;
		EXPECT_EQ(Module.WhitelistPlatforms, TArray<FString>({TEXT("Win64"), TEXT("Linux")})) << Expected[Index].Name;
	}
}

TEST(PluginDescriptor, InvalidDescriptorsAreRejectedWithAReason)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* ReasonContains;
	};
	const FCase Cases[] = {
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"A\" "), TEXT("Line: 1")},
		{TEXT("{ \"FriendlyName\": \"No version\" }"), TEXT("FileVersion")},
		{TEXT("{ \"FileVersion\": 9 }"), TEXT("FileVersion 9")},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Type\": \"Runtime\" } ] }"), TEXT("'Name'")},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"A\" } ] }"), TEXT("'Type'")},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"A\", \"Type\": \"Sometimes\" } ] }"), TEXT("Sometimes")},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"A\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Later\" } ] }"), TEXT("Later")},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": { \"Name\": \"A\" } }"), TEXT("Modules")},
		{TEXT("[ 3 ]"), TEXT("object")},
	};
	for (const FCase& Case : Cases)
	{
		FPluginDescriptor Descriptor;
		FText FailReason;
		EXPECT_FALSE(Descriptor.Read(FString(Case.Text), FailReason)) << Case.Text;
		EXPECT_TRUE(FailReason.ToString().Contains(Case.ReasonContains)) << Case.Text << " gave: " << TCHAR_TO_UTF8(*FailReason.ToString());
	}
}

TEST(PluginDescriptor, EditorModulesLoadOnlyInTheEditor)
{
	struct FCase
	{
		EHostType::Type Type;
		bool bEditor;
		bool bLoaded;
	};
	const FCase Cases[] = {
		{EHostType::Runtime, true, true},
		{EHostType::Runtime, false, true},
		{EHostType::Editor, true, true},
		{EHostType::Editor, false, false},
		{EHostType::EditorNoCommandlet, false, false},
		{EHostType::Developer, false, true},
		{EHostType::Program, true, false},
		{EHostType::CookedOnly, false, false},
	};
	const bool bWasEditor = GIsEditor;
	for (const FCase& Case : Cases)
	{
		GIsEditor = Case.bEditor;
		const FModuleDescriptor Module(TEXT("Any"), Case.Type, ELoadingPhase::Default);
		EXPECT_EQ(Module.IsLoadedInCurrentConfiguration(), Case.bLoaded) << EHostType::ToString(Case.Type) << (Case.bEditor ? " in the editor" : " in a game");
	}
	GIsEditor = bWasEditor;
}

// A module's platforms are read under the names 4.27 gives them; the names later engines use are not read, so a module
// that lists its platforms only under them loads everywhere, as it does in 4.27.
TEST(PluginDescriptor, PlatformListsAreReadUnderThisEnginesNamesOnly)
{
	struct FCase
	{
		const TCHAR* Lists;
		bool bLoadedOnLinux;
	};
	const FCase Cases[] = {
		{TEXT(""), true},
		{TEXT(", \"WhitelistPlatforms\": [ \"Win64\", \"Linux\" ]"), true},
		{TEXT(", \"WhitelistPlatforms\": [ \"Win64\" ]"), false},
		{TEXT(", \"BlacklistPlatforms\": [ \"Linux\" ]"), false},
		{TEXT(", \"WhitelistPlatforms\": [ \"Linux\" ], \"BlacklistPlatforms\": [ \"Linux\" ]"), false},
		{TEXT(", \"PlatformAllowList\": [ \"Win64\" ]"), true},
		{TEXT(", \"PlatformDenyList\": [ \"Linux\" ]"), true},
		{TEXT(", \"PlatformAllowList\": [ \"Linux\" ], \"WhitelistPlatforms\": [ \"Win64\" ]"), false},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text = FString::Printf(TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"A\", \"Type\": \"Runtime\"%s } ] }"), Case.Lists);
		FPluginDescriptor Descriptor;
		FText FailReason;
		ASSERT_TRUE(Descriptor.Read(Text, FailReason)) << *Text << ": " << *FailReason.ToString();
		ASSERT_EQ(Descriptor.Modules.Num(), 1);
		EXPECT_EQ(Descriptor.Modules[0].IsLoadedInCurrentConfiguration(), Case.bLoadedOnLinux) << *Text;
	}
}

TEST(PluginManager, FindsThePluginInstalledInTheProjectAndEnablesItAndWhatItDependsOn)
{
	FTestTempDirectory Temp;
	IPluginManager& Plugins = IPluginManager::Get();

	// The engine does not hold the plugin: it is found only in a project that installed it.
	IProjectManager::Get().ClearCurrentProject();
	Plugins.RefreshPluginsList();
	EXPECT_FALSE(Plugins.FindPlugin(TEXT("NorvoTessaly")).IsValid());

	const FString ProjectFile = MakeProject(Temp, TEXT("{ \"FileVersion\": 3, \"Plugins\": [ { \"Name\": \"NorvoTessaly\", \"Enabled\": true } ] }"));
	std::string InstallError;
	ASSERT_TRUE(InstallStagedPlugin(TCHAR_TO_UTF8(*FPaths::GetPath(ProjectFile)), InstallError)) << InstallError;
	FString InstalledDir = FPaths::GetPath(ProjectFile) / TEXT("Plugins/NorvoTessaly");
	TArray<TPair<FString, FString>> Mounted;
	Plugins.SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate::CreateLambda(
		[&Mounted](const FString& RootTag, const FString& Directory) { Mounted.Add(TPair<FString, FString>(RootTag, Directory)); }));
	Plugins.RefreshPluginsList();
	const TSharedPtr<IPlugin> Plugin = Plugins.FindPlugin(TEXT("norvotessaly"));
	ASSERT_TRUE(Plugin.IsValid());
	EXPECT_EQ(Plugin->GetName(), TEXT("NorvoTessaly"));
	EXPECT_EQ(Plugin->GetBaseDir(), InstalledDir);
	EXPECT_EQ(Plugin->GetContentDir(), InstalledDir / TEXT("Content"));
	EXPECT_EQ(Plugin->GetMountedAssetPath(), TEXT("/NorvoTessaly/"));
	EXPECT_EQ(Plugin->GetLoadedFrom(), EPluginLoadedFrom::Project);
	EXPECT_EQ(Plugin->GetType(), EPluginType::Project);
	EXPECT_TRUE(Plugin->IsEnabled());
	EXPECT_TRUE(Plugins.AreRequiredPluginsAvailable());
	EXPECT_TRUE(FModuleManager::Get().GetBinariesDirectories().Contains(InstalledDir / TEXT("Binaries/Linux/")));
	// Each of its modules is found in the installed copy, through the manifest the build staged with it.
	for (const FModuleDescriptor& Module : Plugin->GetDescriptor().Modules)
	{
		EXPECT_EQ(FModuleManager::Get().GetModuleFilename(Module.Name), InstalledDir / FString::Printf(TEXT("Binaries/Linux/libUE4Editor-%s.so"), *Module.Name.ToString()));
	}
	EXPECT_TRUE(Mounted.Contains(TPair<FString, FString>(TEXT("/NorvoTessaly/"), Plugin->GetContentDir())));

	// The engine plugins its descriptor lists come on with it, the tracking companion's content among them, each
	// from the engine.
	for (const FPluginReferenceDescriptor& Reference : Plugin->GetDescriptor().Plugins)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Reference.Name));
		const TSharedPtr<IPlugin> Dependency = Plugins.FindPlugin(Reference.Name);
		ASSERT_TRUE(Dependency.IsValid());
		EXPECT_TRUE(Dependency->IsEnabled());
		EXPECT_EQ(Dependency->GetLoadedFrom(), EPluginLoadedFrom::Engine);
	}
	const TSharedPtr<IPlugin> Companion = Plugins.FindPlugin(TEXT("NorvoHalvio"));
	ASSERT_TRUE(Companion.IsValid());
	EXPECT_TRUE(Mounted.Contains(TPair<FString, FString>(TEXT("/NorvoHalvio/"), Companion->GetContentDir())));
	Plugins.SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate());
}

// A plugin installed in a project is loaded as 4.27 loads it: its modules' libraries through its Binaries/Linux
// manifest, and only when that manifest is of the engine's own build. Otherwise the plugin's modules fail to load in
// their phase, and the log names the plugin, the manifest and what is wrong with it (both builds for another build's).
TEST(PluginManager, LoadsAPluginThroughAManifestOfTheEnginesBuildAndSaysWhyItRefusesAnyOther)
{
	namespace fs = std::filesystem;
	const std::string BuildId = TCHAR_TO_UTF8(*FModuleManager::Get().GetBuildId());
	ASSERT_FALSE(BuildId.empty());
	const std::string File = "libUE4Editor-ManifestProbe.so";
	struct FCase
	{
		const char* Name;
		/** The manifest's text in the plugin's Binaries/Linux; none when empty. */
		std::string Manifest;
		/** What the plugin manager's error says besides the plugin's name and the manifest's path; none when it loads. */
		std::vector<std::string> Error;
	};
	const FCase Cases[] = {
		{"WithoutManifest", "", {"has no module manifest", "build '" + BuildId + "'", "'ManifestProbe'"}},
		{"OfAnotherBuild", ModuleManifestFiles::Text("another-build", {{"ManifestProbe", File}}),
			{"was built by another build of the engine", "names build 'another-build', and this engine is build '" + BuildId + "'", "'ManifestProbe'"}},
		{"LackingTheModule", ModuleManifestFiles::Text(BuildId, {{"SomethingElse", File}}), {"names no library for module 'ManifestProbe'"}},
		{"NamingAMissingLibrary", ModuleManifestFiles::Text(BuildId, {{"ManifestProbe", "libUE4Editor-Gone.so"}}),
			{"names 'libUE4Editor-Gone.so' for module 'ManifestProbe', which is no library in its folder"}},
		// Last: its module then stays loaded.
		{"OfThisBuild", ModuleManifestFiles::Text(BuildId, {{"ManifestProbe", File}}), {}},
	};
	IPluginManager& Plugins = IPluginManager::Get();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTestTempDirectory Temp;
		FLogCapture Log;
		const fs::path Plugin = fs::path(Temp.Path()) / "Test" / "Plugins" / "Probe";
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"ManifestProbe\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Default\" } ] }"),
			UTF8_TO_TCHAR((Plugin / "Probe.uplugin").c_str())));
		ModuleManifestFiles::LinkLibrary(fs::path(MODULE_FIXTURE_DIR) / "libUE4Editor-ModuleTestDependency.so", Plugin / "Binaries" / "Linux" / File);
		if (!Case.Manifest.empty())
		{
			ModuleManifestFiles::WriteText(Plugin / "Binaries" / "Linux", Case.Manifest);
		}
		// Takes, an engine plugin on by default, would load its modules in the same phase.
		MakeProject(Temp, TEXT("{ \"FileVersion\": 3, \"Plugins\": [ { \"Name\": \"Takes\", \"Enabled\": false } ] }"));
		Plugins.RefreshPluginsList();
		ASSERT_TRUE(Plugins.FindPlugin(TEXT("Probe")).IsValid());
		ASSERT_TRUE(Plugins.FindPlugin(TEXT("Probe"))->IsEnabled());

		const bool bLoads = Case.Error.empty();
		EXPECT_EQ(Plugins.LoadModulesForEnabledPlugins(ELoadingPhase::Default), bLoads) << *Log.Dump();
		EXPECT_EQ(FModuleManager::Get().IsModuleLoaded(TEXT("ManifestProbe")), bLoads);
		if (bLoads)
		{
			EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogPluginManager")), 0) << *Log.Dump();
			EXPECT_EQ(FModuleManager::Get().GetModuleFilename(TEXT("ManifestProbe")), FString(UTF8_TO_TCHAR((Plugin / "Binaries" / "Linux" / File).c_str())));
			continue;
		}
		const FString Manifest = UTF8_TO_TCHAR((Plugin / "Binaries" / "Linux" / "UE4Editor.modules").c_str());
		EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Plugin 'Probe'")), TEXT("LogPluginManager"), ELogVerbosity::Error)) << *Log.Dump();
		EXPECT_TRUE(Log.Contains(Manifest, TEXT("LogPluginManager"), ELogVerbosity::Error)) << *Log.Dump();
		for (const std::string& Part : Case.Error)
		{
			EXPECT_TRUE(Log.Contains(UTF8_TO_TCHAR(Part.c_str()), TEXT("LogPluginManager"), ELogVerbosity::Error)) << Part << "\n" << *Log.Dump();
		}
		EXPECT_TRUE(Log.Contains(TEXT("Plugin 'Probe' failed to load because module 'ManifestProbe' could not be found"))) << *Log.Dump();
	}
}

TEST(PluginManager, ProjectPluginsAreOnByDefaultAndMissingRequiredPluginsAreReported)
{
	FTestTempDirectory Temp;
	FLogCapture Log;
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3, \"FriendlyName\": \"Local\" }"), UTF8_TO_TCHAR((Temp / "Test/Plugins/Group/Local/Local.uplugin").c_str())));
	// A folder with a descriptor is a plugin; the search does not look inside it for more.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3 }"), UTF8_TO_TCHAR((Temp / "Test/Plugins/Group/Local/Nested/Nested.uplugin").c_str())));
	MakeProject(Temp, TEXT("{ \"FileVersion\": 3, \"Plugins\": [ { \"Name\": \"Missing\", \"Enabled\": true }, { \"Name\": \"MaybeMissing\", \"Enabled\": true, \"Optional\": true } ] }"));

	IPluginManager& Plugins = IPluginManager::Get();
	Plugins.RefreshPluginsList();
	const TSharedPtr<IPlugin> Local = Plugins.FindPlugin(TEXT("Local"));
	ASSERT_TRUE(Local.IsValid());
	EXPECT_EQ(Local->GetLoadedFrom(), EPluginLoadedFrom::Project);
	EXPECT_TRUE(Local->IsEnabled());
	EXPECT_EQ(Local->GetFriendlyName(), TEXT("Local"));
	EXPECT_FALSE(Plugins.FindPlugin(TEXT("Nested")).IsValid());
	EXPECT_FALSE(Plugins.FindPlugin(TEXT("TimecodeSynchronizer"))->IsEnabled()) << "an engine plugin this project does not ask for";

	EXPECT_FALSE(Plugins.AreRequiredPluginsAvailable());
	EXPECT_TRUE(Log.Contains(TEXT("'Missing'"), TEXT("LogPluginManager"), ELogVerbosity::Error));
	EXPECT_FALSE(Log.Contains(TEXT("MaybeMissing")));
}

TEST(Descriptors, DeeplyNestedDescriptorsAreRefusedNamingTheirFile)
{
	// 100,000 open arrays: the reader stops at its nesting limit, and the engine carries on without the file.
	const FString Deep = FString::ChrN(100000, TEXT('['));
	FTestTempDirectory Temp;
	FLogCapture Log;
	const FString PluginFile = UTF8_TO_TCHAR((Temp / "Test/Plugins/Deep/Deep.uplugin").c_str());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Deep, *PluginFile));
	MakeProject(Temp, TEXT("{ \"FileVersion\": 3 }"));
	IPluginManager::Get().RefreshPluginsList();
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("Deep")).IsValid());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Unable to read plugin descriptor %s: Failed to read file."), *PluginFile), TEXT("LogPluginManager"), ELogVerbosity::Error))
		<< TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(TEXT("nest deeper than 512 levels"), TEXT("LogPluginManager"), ELogVerbosity::Error));

	const FString ProjectFile = UTF8_TO_TCHAR((Temp / "Deep/Deep.uproject").c_str());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{ \"FileVersion\": 3, \"Plugins\": ") + Deep, *ProjectFile));
	EXPECT_FALSE(IProjectManager::Get().LoadProjectFile(ProjectFile));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Unable to read project %s: Failed to read file."), *ProjectFile), TEXT("LogProjectManager"), ELogVerbosity::Error))
		<< TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(Log.Count(TEXT("nest deeper than 512 levels")), 2);
}
