#include "NorvoTestProject.h"
#include "StagedPluginInstall.h"
#include "TestProjectCopy.h"

#include <filesystem>
#include <fstream>

const char* const GNorvoQuietMultiEngine = "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";

namespace
{
	namespace fs = std::filesystem;

	void AppendText(const fs::path& File, const std::string& Text)
	{
		std::ofstream Out(File, std::ios::app);
		Out << "\n" << Text << "\n";
	}

	/** An empty level: a test places what it needs rather than inherit the example stage's actors. */
	void WriteEmptyMap(const fs::path& Map)
	{
		std::ofstream Out(Map, std::ios::trunc);
		Out << "Begin Package Version=1\n\tBegin Object Class=/Script/Engine.World Name=Stage\n"
			<< "\t\tBegin Object Class=/Script/Engine.Level Name=PersistentLevel\n"
			<< "\t\t\tBegin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n\t\t\tEnd Object\n"
			<< "\t\tEnd Object\n\tEnd Object\nEnd Package\n";
	}
}

FNorvoTestProject::FNorvoTestProject(const std::string& ExtraGameIni, EThirdParty ThirdParty, EMap Map)
{
	const fs::path Project = SourceDir();
	std::string CopyError;
	EXPECT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
	// The level editor's default layout: a test that wants the example's panels and output viewports asks for them.
	fs::remove(Project / "Config" / "DefaultEditorLayout.ini");
	// The example's LiveLink preset listens for its Kynmar on a fixed UDP port: engines of tests running side by side
	// would contend for it. A test that wants the example's tracking source asks for it.
	fs::remove(Project / "Content" / "LiveLink" / "Norvo.uasset");
	if (Map == EMap::Empty)
	{
		WriteEmptyMap(Project / "Content" / "Maps" / "Stage.umap");
	}
	if (!ExtraGameIni.empty())
	{
		AppendText(Project / "Config" / "DefaultGame.ini", ExtraGameIni);
	}
	if (ThirdParty == EThirdParty::Staged)
	{
		return;
	}

	// The maker's libraries the test chooses, in place of the installed links (removed first: writing through one
	// would change the staged library).
	const fs::path Library = Project / "Plugins" / "NorvoTessaly" / "ThirdParty" / "Norvo";
	const fs::path Staged = fs::path(GetStagedPluginDir()) / "ThirdParty" / "Norvo";
	fs::remove_all(Library);
	// The authentication module links its library, which the test does not: without it there the engine would refuse
	// that module and not start.
	fs::create_directories(Library);
	fs::create_symlink(Staged / "libNorvoAuthAPI.so", Library / "libNorvoAuthAPI.so");
	switch (ThirdParty)
	{
		case EThirdParty::NotALibrary:
			std::ofstream(Library / "libNorvoVirtualProductionAPI.so") << "this is not a shared library\n";
			break;
		case EThirdParty::Incomplete:
			fs::copy_file(NORVO_INCOMPLETE_VP_LIBRARY, Library / "libNorvoVirtualProductionAPI.so");
			fs::create_symlink(Staged / "libNorvoTrackingAPI.so", Library / "libNorvoTrackingAPI.so");
			break;
		case EThirdParty::IncompleteTracking:
			// A file of its own, so that it loads the value-type library beside it rather than share the staged one's.
			fs::copy_file(Staged / "libNorvoVirtualProductionAPI.so", Library / "libNorvoVirtualProductionAPI.so");
			fs::copy_file(NORVO_INCOMPLETE_TRACKING_LIBRARY, Library / "libNorvoTrackingAPI.so");
			break;
		default:
			break;
	}
}

void FNorvoTestProject::UseExampleLayout() const
{
	fs::copy_file(fs::path(NORVO_STAGE_PROJECT_DIR) / "Config" / "DefaultEditorLayout.ini", fs::path(SourceDir()) / "Config" / "DefaultEditorLayout.ini", fs::copy_options::overwrite_existing);
}

void FNorvoTestProject::UseExampleLiveLinkPreset() const
{
	fs::copy_file(fs::path(NORVO_STAGE_PROJECT_DIR) / "Content" / "LiveLink" / "Norvo.uasset", fs::path(SourceDir()) / "Content" / "LiveLink" / "Norvo.uasset", fs::copy_options::overwrite_existing);
}

FEngineTestOptions FNorvoTestProject::MakeOptions(bool bGame) const
{
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(SourceDir().c_str());
	Options.bGame = bGame;
	return Options;
}
