#include "HostProcess.h"
#include "StagedPluginInstall.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace EditorHostProcess;

namespace
{
	namespace fs = std::filesystem;

	fs::path ManifestOf(const fs::path& Project)
	{
		return Project / "Plugins" / "NorvoTessaly" / "Binaries" / "Linux" / "UE4Editor.modules";
	}

	std::string ReadText(const fs::path& File)
	{
		std::stringstream Text;
		Text << std::ifstream(File).rdbuf();
		return Text.str();
	}

	/** The build id of the staged engine, from the manifest beside the host's own binary. */
	std::string EngineBuildId()
	{
		const std::string Text = ReadText(fs::path(EDITOR_HOST_PATH).parent_path() / "UE4Editor.modules");
		std::smatch Match;
		return std::regex_search(Text, Match, std::regex(R"re("BuildId": "([^"]+)")re")) ? Match[1].str() : std::string();
	}

	struct FManifestCase
	{
		const char* Name;
		/** What becomes of the installed plugin's manifest (given its path) before the host starts. */
		std::function<void(const fs::path&)> Change;
		/** What the log says of it, with the manifest's path where "{manifest}" stands and the engine's id for "{engine}". */
		std::vector<std::string> Lines;
	};

	void PrintTo(const FManifestCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	void Rewrite(const fs::path& File, const std::regex& Pattern, const std::string& Replacement)
	{
		const std::string Text = ReadText(File);
		std::ofstream(File, std::ios::trunc) << std::regex_replace(Text, Pattern, Replacement);
	}

	std::string Expand(std::string Line, const std::string& Manifest, const std::string& Engine)
	{
		for (const auto& [Key, Value] : {std::pair<std::string, std::string>{"{manifest}", Manifest}, {"{engine}", Engine}})
		{
			for (size_t At = Line.find(Key); At != std::string::npos; At = Line.find(Key, At + Value.size()))
			{
				Line.replace(At, Key.size(), Value);
			}
		}
		return Line;
	}

	class EditorHostPluginManifestTest : public ::testing::TestWithParam<FManifestCase>
	{
	};
}

// The plugin installed in a project reaches the engine only through its manifest of the engine's build, as in 4.27: a
// copy of another build's, or one whose manifest is gone or lacks a module, does not start the engine, and the log
// names the plugin, the manifest and what is wrong with it. (Every other host test runs the plugin whose manifest
// matches.)
TEST_P(EditorHostPluginManifestTest, ThePluginIsRefusedAndTheLogSaysWhy)
{
	const FManifestCase& Case = GetParam();
	const std::string Engine = EngineBuildId();
	ASSERT_FALSE(Engine.empty());
	std::string Manifest;
	FHostProcess Host({"-Frames=1"}, true, {}, [&Case, &Manifest](const fs::path& Project)
	{
		Manifest = ManifestOf(Project).string();
		ASSERT_TRUE(fs::is_regular_file(Manifest));
		ASSERT_FALSE(fs::equivalent(Manifest, fs::path(GetStagedPluginDir()) / "Binaries" / "Linux" / "UE4Editor.modules"))
			<< "the installed manifest is a copy: changing it leaves the staged one as it is";
		Case.Change(Manifest);
	});
	EXPECT_EQ(Host.WaitForExit(), 1) << Host.Output();
	const std::string Output = Host.Output();
	for (const std::string& Line : Case.Lines)
	{
		EXPECT_TRUE(Contains(Output, Expand(Line, Manifest, Engine))) << Expand(Line, Manifest, Engine) << "\n" << Output;
	}
	EXPECT_TRUE(Contains(Output, "The engine could not start; see the errors above.")) << Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorHostPluginManifestTest,
	::testing::Values(
		FManifestCase{"OfAnotherBuild",
			[](const fs::path& File) { Rewrite(File, std::regex(R"("BuildId": "[^"]+")"), R"("BuildId": "another-build")"); },
			{"LogPluginManager: Error: Plugin 'NorvoTessaly' was built by another build of the engine: its manifest {manifest} names build "
				"'another-build', and this engine is build '{engine}'.",
				"LogModuleManager: Warning: No module is loaded from",
				"Plugin 'NorvoTessaly' failed to load because module 'NorvoTracking' could not be found."}},
		FManifestCase{"WithoutManifest", [](const fs::path& File) { fs::remove(File); },
			{"LogPluginManager: Error: Plugin 'NorvoTessaly' has no module manifest {manifest}: no library of this engine's build (build '{engine}')"}},
		FManifestCase{"LackingAModule",
			[](const fs::path& File) { Rewrite(File, std::regex(R"(\n\s*"NorvoHeadless": "[^"]+",)"), ""); },
			{"LogPluginManager: Error: Plugin 'NorvoTessaly': its manifest {manifest} (build '{engine}') names no library for module 'NorvoHeadless'.",
				"Plugin 'NorvoTessaly' failed to load because module 'NorvoHeadless' could not be found."}}),
	[](const ::testing::TestParamInfo<FManifestCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	struct FMakerLibraryCase
	{
		/** The maker's library gone from the installed plugin's ThirdParty/Norvo. */
		const char* Library;
		/** The first module that calls it, in the order the engine loads the plugin's modules. */
		const char* Module;
	};

	void PrintTo(const FMakerLibraryCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Library;
	}

	class EditorHostMakerLibraryTest : public ::testing::TestWithParam<FMakerLibraryCase>
	{
	};
}

// On Linux the plugin's modules link the maker's libraries and find them in the plugin's ThirdParty/Norvo: without one
// there, the engine cannot load the first module that calls it and does not start, as 4.27 refuses such a module; the
// log names the library and the module, and the process ends with an error, not a crash.
TEST_P(EditorHostMakerLibraryTest, TheModuleThatLinksItIsRefusedAndTheLogNamesBoth)
{
	const FMakerLibraryCase& Case = GetParam();
	FHostProcess Host({"-Frames=1"}, true, {}, [&Case](const fs::path& Project)
	{
		const fs::path Library = Project / "Plugins" / "NorvoTessaly" / "ThirdParty" / "Norvo" / Case.Library;
		ASSERT_TRUE(fs::remove(Library)) << Library;
	});
	EXPECT_EQ(Host.WaitForExit(), 1) << Host.Output();
	const std::string Output = Host.Output();
	EXPECT_TRUE(Contains(Output, std::string("dlopen failed: ") + Case.Library + ": cannot open shared object file")) << Output;
	EXPECT_TRUE(Contains(Output, std::string("Unable to load module '") + Case.Module + "'")) << Output;
	EXPECT_TRUE(Contains(Output, std::string("Plugin 'NorvoTessaly' failed to load because module '") + Case.Module + "' could not be loaded.")) << Output;
	EXPECT_TRUE(Contains(Output, "The engine could not start; see the errors above.")) << Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorHostMakerLibraryTest,
	::testing::Values(
		FMakerLibraryCase{"libNorvoVirtualProductionAPI.so", "NorvoVirtualProduction"},
		FMakerLibraryCase{"libNorvoAuthAPI.so", "NorvoAuth"}),
	[](const ::testing::TestParamInfo<FMakerLibraryCase>& Info)
	{
		std::string Name = Info.param.Library;
		Name.erase(std::remove_if(Name.begin(), Name.end(), [](char Character) { return !std::isalnum((unsigned char)Character); }), Name.end());
		return Name;
	});
