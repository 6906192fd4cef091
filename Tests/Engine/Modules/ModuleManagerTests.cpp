#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "HAL/PlatformProcess.h"
#include "LogCapture.h"
#include "ModuleManifestFiles.h"
#include "Modules/ModuleManager.h"
#include "Modules/ModuleManifest.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	const FName FixtureModule(TEXT("ModuleTestFixture"));
	const FName DependencyModule(TEXT("ModuleTestDependency"));

	class ModuleManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FModuleManager::Get().AddBinariesDirectory(TEXT(MODULE_FIXTURE_DIR), false);
		}
	};
}

TEST_F(ModuleManagerTest, LoadsByNameStartsOnceAndShutsDownOnUnload)
{
	FLogCapture Log;
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.ModuleExists(TEXT("ModuleTestFixture")));
	EXPECT_FALSE(Manager.IsModuleLoaded(FixtureModule));

	IModuleInterface* First = Manager.LoadModule(FixtureModule);
	IModuleInterface* Second = Manager.LoadModule(FixtureModule);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Manager.GetModule(FixtureModule), First);
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(FixtureModule), First);
	EXPECT_TRUE(Manager.IsModuleLoaded(FixtureModule));
	EXPECT_EQ(Log.Count(TEXT("ModuleTestFixture StartupModule")), 1);
	EXPECT_TRUE(Manager.GetModuleFilename(FixtureModule).EndsWith(TEXT("/libUE4Editor-ModuleTestFixture.so")));

	EXPECT_TRUE(Manager.UnloadModule(FixtureModule));
	EXPECT_FALSE(Manager.IsModuleLoaded(FixtureModule));
	EXPECT_EQ(Manager.GetModule(FixtureModule), nullptr);
	EXPECT_EQ(Log.Count(TEXT("ModuleTestFixture ShutdownModule")), 1);
	EXPECT_FALSE(Manager.UnloadModule(FixtureModule)) << "a module that is not loaded cannot be unloaded";

	// Loading it again makes a fresh module object that starts again.
	ASSERT_NE(Manager.LoadModule(FixtureModule), nullptr);
	EXPECT_EQ(Log.Count(TEXT("ModuleTestFixture StartupModule")), 2);
}

TEST_F(ModuleManagerTest, ShutdownGoesInReverseOrderWithModulesStartedDuringStartupLast)
{
	FLogCapture Log;
	FModuleManager& Manager = FModuleManager::Get();
	ASSERT_NE(Manager.LoadModule(FixtureModule), nullptr);
	ASSERT_TRUE(Manager.IsModuleLoaded(DependencyModule)) << "the fixture starts its dependency while it starts";

	// The dependency finished starting first, yet it must outlive the module that needs it.
	const TArray<FName> Loaded = Manager.GetLoadedModuleNames();
	EXPECT_LT(Loaded.Find(DependencyModule), Loaded.Find(FixtureModule));

	Manager.UnloadModulesAtShutdown();
	EXPECT_FALSE(Manager.IsModuleLoaded(FixtureModule));
	EXPECT_FALSE(Manager.IsModuleLoaded(DependencyModule));
	const int32 PreUnload = Log.IndexOf(TEXT("ModuleTestFixture PreUnloadCallback"));
	const int32 FixtureShutdown = Log.IndexOf(TEXT("ModuleTestFixture ShutdownModule (dependency loaded: 1)"));
	const int32 DependencyShutdown = Log.IndexOf(TEXT("ModuleTestDependency ShutdownModule"));
	ASSERT_NE(PreUnload, INDEX_NONE) << *Log.Dump();
	ASSERT_NE(FixtureShutdown, INDEX_NONE) << *Log.Dump();
	ASSERT_NE(DependencyShutdown, INDEX_NONE) << *Log.Dump();
	EXPECT_LT(PreUnload, FixtureShutdown);
	EXPECT_LT(FixtureShutdown, DependencyShutdown);
}

TEST_F(ModuleManagerTest, MissingOrForeignLibrariesFailWithAReason)
{
	FLogCapture Log;
	FModuleManager& Manager = FModuleManager::Get();
	struct FCase
	{
		const TCHAR* Name;
		EModuleLoadResult Expected;
	};
	const FCase Cases[] = {
		{TEXT("NoSuchModule"), EModuleLoadResult::FileNotFound},
		// Its library links Core, whose InitializeModule a lookup through the library would find.
		{TEXT("NotAModule"), EModuleLoadResult::FileIncompatible},
	};
	for (const FCase& Case : Cases)
	{
		EModuleLoadResult Result = EModuleLoadResult::Success;
		EXPECT_EQ(Manager.LoadModuleWithFailureReason(Case.Name, Result), nullptr) << Case.Name;
		EXPECT_EQ(Result, Case.Expected) << Case.Name;
		EXPECT_FALSE(Manager.IsModuleLoaded(Case.Name)) << Case.Name;
		EXPECT_TRUE(Log.Contains(Case.Name, TEXT("LogModuleManager"), ELogVerbosity::Warning)) << Case.Name;
	}
}

TEST_F(ModuleManagerTest, LoadModuleCheckedOfAMissingModuleIsFatal)
{
	EXPECT_DEATH(FModuleManager::Get().LoadModuleChecked(TEXT("NoSuchModule")), "NoSuchModule");
}

// A plugin's module library has several names (each project's plugin links to the staged file), and one process may
// run engines on several projects, each gone when its engine is: the library stays mapped under the name of the
// first, which no longer exists, and a later engine finds the very same library under its own project's name.
TEST(ModuleLibraryLinks, AModuleStartsAgainFromAnotherNameOfItsLibraryOnceTheFirstIsGone)
{
	namespace fs = std::filesystem;
	FLogCapture Log;
	FModuleManager& Manager = FModuleManager::Get();
	const FName Relinked(TEXT("ModuleTestRelinked"));
	const fs::path Library = fs::path(MODULE_FIXTURE_DIR) / "libUE4Editor-ModuleTestDependency.so";
	const std::string BuildId = TCHAR_TO_UTF8(*Manager.GetBuildId());
	FTestTempDirectory Second;
	const fs::path SecondLink = fs::path(Second.Path()) / "libUE4Editor-ModuleTestRelinked.so";
	ModuleManifestFiles::Write(Second.Path(), BuildId, {{"ModuleTestRelinked", "libUE4Editor-ModuleTestRelinked.so"}});
	{
		FTestTempDirectory First;
		const fs::path FirstLink = fs::path(First.Path()) / "libUE4Editor-ModuleTestRelinked.so";
		ModuleManifestFiles::Write(First.Path(), BuildId, {{"ModuleTestRelinked", "libUE4Editor-ModuleTestRelinked.so"}});
		for (const fs::path& Link : {FirstLink, SecondLink})
		{
			ModuleManifestFiles::LinkLibrary(Library, Link);
		}
		Manager.AddBinariesDirectory(UTF8_TO_TCHAR(First.Path().c_str()), true);
		ASSERT_NE(Manager.LoadModule(Relinked), nullptr) << *Log.Dump();
		ASSERT_TRUE(Manager.UnloadModule(Relinked));
	}

	Manager.AddBinariesDirectory(UTF8_TO_TCHAR(Second.Path().c_str()), true);
	ASSERT_NE(Manager.LoadModule(Relinked), nullptr) << *Log.Dump();
	EXPECT_EQ(Manager.GetModuleFilename(Relinked), FString(UTF8_TO_TCHAR(SecondLink.c_str())));
	EXPECT_EQ(Log.Count(TEXT("ModuleTestDependency StartupModule")), 2);
}

// The build writes a manifest beside every folder of module libraries; the engine's names the build, and every other
// folder of the same build carries that id.
TEST(ModuleManifest, TheEnginesManifestNamesItsBuildAndItsModulesLibraries)
{
	FModuleManifest Engine;
	const FString FileName = FModuleManifest::GetFileName(FPlatformProcess::GetModulesDirectory(), false);
	EXPECT_TRUE(FileName.EndsWith(TEXT("/Binaries/Linux/UE4Editor.modules"))) << TCHAR_TO_UTF8(*FileName);
	ASSERT_TRUE(FModuleManifest::TryRead(FileName, Engine));
	EXPECT_FALSE(Engine.BuildId.IsEmpty());
	EXPECT_EQ(Engine.BuildId, FModuleManager::Get().GetBuildId());
	for (const TCHAR* Module : {TEXT("Core"), TEXT("Engine"), TEXT("LiveLink"), TEXT("UnrealEd")})
	{
		const FString* Library = Engine.ModuleNameToFileName.Find(Module);
		ASSERT_NE(Library, nullptr) << TCHAR_TO_UTF8(Module);
		EXPECT_EQ(*Library, FString::Printf(TEXT("libUE4Editor-%s.so"), Module));
		EXPECT_TRUE(FPaths::FileExists(FPlatformProcess::GetModulesDirectory() / *Library)) << TCHAR_TO_UTF8(**Library);
	}

	FModuleManifest Fixtures;
	ASSERT_TRUE(FModuleManifest::TryRead(FModuleManifest::GetFileName(TEXT(MODULE_FIXTURE_DIR), false), Fixtures));
	EXPECT_EQ(Fixtures.BuildId, Engine.BuildId);
	EXPECT_EQ(Fixtures.ModuleNameToFileName.FindRef(TEXT("ModuleTestFixture")), TEXT("libUE4Editor-ModuleTestFixture.so"));
}

TEST(ModuleManifest, WhatIsNoManifestDoesNotReadAndLeavesTheManifestAsItWas)
{
	struct FCase
	{
		const char* Text;
		bool bReads;
	};
	const FCase Cases[] = {
		{R"({ "BuildId": "b1", "Modules": { "One": "libUE4Editor-One.so", "Two": "libUE4Editor-Two.so" } })", true},
		// Fields a later build adds are passed over, however they nest.
		{R"({ "Extra": [ { "Deep": [ 1, 2, { "x": null } ] } ], "BuildId": "b1", "Modules": { "One": "libUE4Editor-One.so", "Two": "libUE4Editor-Two.so" }, "Tail": true })", true},
		{R"({ "BuildId": "b1" })", false},
		{R"({ "Modules": { "One": "libUE4Editor-One.so" } })", false},
		{R"({ "BuildId": 7, "Modules": {} })", false},
		{R"({ "BuildId": "b1", "Modules": [ "libUE4Editor-One.so" ] })", false},
		{R"({ "BuildId": "b1", "Modules": { "One": { "File": "libUE4Editor-One.so" } } })", false},
		{R"({ "BuildId": "b1", "Modules": { "One": 1 } })", false},
		{R"([ { "BuildId": "b1", "Modules": {} } ])", false},
		{R"({ "BuildId": "b1", "Modules": {} )", false},
		{R"({ "BuildId": "b1", "Modules": {} } trailing)", false},
		{"", false},
	};
	FTestTempDirectory Temp;
	const FString FileName = UTF8_TO_TCHAR((Temp / "UE4Editor.modules").c_str());
	for (const FCase& Case : Cases)
	{
		ModuleManifestFiles::WriteText(Temp.Path(), Case.Text);
		FModuleManifest Manifest;
		Manifest.BuildId = TEXT("before");
		EXPECT_EQ(FModuleManifest::TryRead(FileName, Manifest), Case.bReads) << Case.Text;
		if (Case.bReads)
		{
			EXPECT_EQ(Manifest.BuildId, TEXT("b1")) << Case.Text;
			EXPECT_EQ(Manifest.ModuleNameToFileName.Num(), 2) << Case.Text;
			EXPECT_EQ(Manifest.ModuleNameToFileName.FindRef(TEXT("Two")), TEXT("libUE4Editor-Two.so")) << Case.Text;
		}
		else
		{
			EXPECT_EQ(Manifest.BuildId, TEXT("before")) << Case.Text;
			EXPECT_EQ(Manifest.ModuleNameToFileName.Num(), 0) << Case.Text;
		}
	}
	FModuleManifest Missing;
	EXPECT_FALSE(FModuleManifest::TryRead(UTF8_TO_TCHAR((Temp / "none/UE4Editor.modules").c_str()), Missing));
}

// 4.27 finds a module's library only through the manifest of the folder it sits in, and only through one of its own
// build: each folder here holds the same module library, and only the one whose manifest is of this build and names it,
// in the folder itself, gives the module.
TEST(ModuleManifest, AModuleIsFoundOnlyThroughAManifestOfTheEnginesBuildThatNamesItInItsFolder)
{
	namespace fs = std::filesystem;
	FModuleManager& Manager = FModuleManager::Get();
	const fs::path Library = fs::path(MODULE_FIXTURE_DIR) / "libUE4Editor-ModuleTestDependency.so";
	const std::string BuildId = TCHAR_TO_UTF8(*Manager.GetBuildId());
	ASSERT_FALSE(BuildId.empty());
	struct FCase
	{
		const char* Module;
		/** The manifest's text, given the module's library file name; none when empty. */
		std::string Manifest;
		/** What the warning of the look-up or of the folder says, when it is refused. */
		std::string Warning;
	};
	const std::string File = "libUE4Editor-Probe.so";
	const FCase Cases[] = {
		{"ProbeWithoutManifest", "", ""},
		{"ProbeOfAnotherBuild", ModuleManifestFiles::Text("another-build", {{"ProbeOfAnotherBuild", File}}), "was written by build 'another-build', and this engine is build '" + BuildId + "'"},
		{"ProbeUnlisted", ModuleManifestFiles::Text(BuildId, {{"SomethingElse", File}}), ""},
		{"ProbeOfNoManifest", "{ \"Modules\": {} }", "is no module manifest"},
		{"ProbeOutsideItsFolder", ModuleManifestFiles::Text(BuildId, {{"ProbeOutsideItsFolder", "../" + File}}), "which is no file name in its folder"},
		{"ProbeMissingFile", ModuleManifestFiles::Text(BuildId, {{"ProbeMissingFile", "libUE4Editor-Gone.so"}}), "which is missing"},
		// Last: the library then stays loaded.
		{"ProbeOfThisBuild", ModuleManifestFiles::Text(BuildId, {{"ProbeOfThisBuild", File}}), ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Module);
		FLogCapture Log;
		FTestTempDirectory Temp;
		const fs::path Folder = fs::path(Temp.Path()) / "Binaries";
		ModuleManifestFiles::LinkLibrary(Library, Folder / File);
		// Beside the folder, for the manifest that reaches out of it.
		ModuleManifestFiles::LinkLibrary(Library, fs::path(Temp.Path()) / File);
		if (!Case.Manifest.empty())
		{
			ModuleManifestFiles::WriteText(Folder, Case.Manifest);
		}
		Manager.AddBinariesDirectory(UTF8_TO_TCHAR(Folder.c_str()), true);

		EModuleLoadResult Result = EModuleLoadResult::Success;
		IModuleInterface* Module = Manager.LoadModuleWithFailureReason(Case.Module, Result);
		const bool bFound = std::string(Case.Module) == "ProbeOfThisBuild";
		EXPECT_EQ(Module != nullptr, bFound) << *Log.Dump();
		EXPECT_EQ(Manager.ModuleExists(UTF8_TO_TCHAR(Case.Module)), bFound);
		if (bFound)
		{
			EXPECT_EQ(Manager.GetModuleFilename(Case.Module), FString(UTF8_TO_TCHAR((Folder / File).c_str())));
			TArray<FName> Found;
			Manager.FindModules(TEXT("ProbeOf*"), Found);
			EXPECT_EQ(Found, TArray<FName>({FName(TEXT("ProbeOfThisBuild"))}));
			continue;
		}
		EXPECT_EQ(Result, EModuleLoadResult::FileNotFound);
		EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("No library found for module '%s'"), UTF8_TO_TCHAR(Case.Module)), TEXT("LogModuleManager"), ELogVerbosity::Warning))
			<< *Log.Dump();
		if (!Case.Warning.empty())
		{
			EXPECT_TRUE(Log.Contains(UTF8_TO_TCHAR(Case.Warning.c_str()), TEXT("LogModuleManager"), ELogVerbosity::Warning)) << *Log.Dump();
			EXPECT_TRUE(Log.Contains(UTF8_TO_TCHAR((Folder / "UE4Editor.modules").c_str()))) << *Log.Dump();
		}
	}
}

namespace
{
	/** A module linked into the process, as a monolithic build links every module. */
	class FStaticTestModule : public IModuleInterface
	{
	public:
		void StartupModule() override { UE_LOG(LogTemp, Log, TEXT("StaticTestModule StartupModule")); }
		void ShutdownModule() override { UE_LOG(LogTemp, Log, TEXT("StaticTestModule ShutdownModule")); }
	};
}

TEST(StaticallyLinkedModule, LoadsByItsNameWithoutALibraryAndShutsDownOnUnload)
{
	FLogCapture Log;
	FModuleManager& Manager = FModuleManager::Get();
	const FName Name(TEXT("StaticTestModule"));
	EXPECT_EQ(Manager.LoadModule(Name), nullptr) << "unknown until it is registered";
	Manager.RegisterStaticallyLinkedModule(Name, FModuleManager::FInitializeStaticallyLinkedModule::CreateLambda([]() -> IModuleInterface* { return new FStaticTestModule(); }));
	IModuleInterface* Module = Manager.LoadModule(Name);
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(Manager.LoadModule(Name), Module);
	EXPECT_TRUE(Manager.IsModuleLoaded(Name));
	EXPECT_EQ(Log.Count(TEXT("StaticTestModule StartupModule")), 1);
	EXPECT_TRUE(Log.Contains(TEXT("Module 'StaticTestModule' loaded from this process.")));
	EXPECT_TRUE(Manager.UnloadModule(Name));
	EXPECT_EQ(Log.Count(TEXT("StaticTestModule ShutdownModule")), 1);
	EXPECT_FALSE(Manager.IsModuleLoaded(Name));
}
