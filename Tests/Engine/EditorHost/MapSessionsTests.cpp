#include "HostProcess.h"
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// The example's map saved by one editor session after another, as a stage saves it day after day: the editor's panels
// open in its world every time, and the map stays the file it was.

using namespace EditorHostProcess;

namespace
{
	/** The objects of a package file, each as the class and name of its "Begin Object" line, indented as nested. */
	std::vector<std::string> ObjectLines(const std::string& Text)
	{
		std::vector<std::string> Objects;
		const std::regex Begin(R"((\t*)Begin Object Class=(\S+) Name=(\S+))");
		for (std::sregex_iterator Match(Text.begin(), Text.end(), Begin), End; Match != End; ++Match)
		{
			Objects.push_back((*Match)[1].str() + (*Match)[2].str() + " " + (*Match)[3].str());
		}
		return Objects;
	}

	std::string Joined(const std::vector<std::string>& Lines)
	{
		std::string Text;
		for (const std::string& Line : Lines)
		{
			Text += Line + "\n";
		}
		return Text;
	}
}

TEST(EditorHostSessions, TheMapSavedInEachOfThreeSessionsHoldsTheSameObjectsAndIsTheSameFile)
{
	FTestTempDirectory Temp;
	const std::filesystem::path Project = std::filesystem::path(Temp.Path()) / "Stage";
	std::string CopyError;
	ASSERT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
	const std::string Map = (Project / "Content/Maps/Stage.umap").string();
	const std::vector<std::string> Shipped = ObjectLines(ReadFile(Map));
	ASSERT_FALSE(Shipped.empty());

	std::vector<std::string> Saved;
	for (int Session = 1; Session <= 3; ++Session)
	{
		SCOPED_TRACE("session " + std::to_string(Session));
		const std::string OutputFile = Temp / ("session" + std::to_string(Session) + ".txt");
		// Once the editor runs with its panels open, the map is saved as the File menu saves it, and the editor quits.
		FTestHostProcess Host(EDITOR_HOST_PATH,
			{(Project / "Stage.uproject").string(), "-ExecCmds=StandIn.AfterFrames 20 ke Default__EditorLoadingAndSavingUtils SaveCurrentLevel, StandIn.AfterFrames 30 quit",
				"-multihome=" + FTestHostProcess::MakeLoopbackAddress()},
			OutputFile);
		ASSERT_TRUE(Host.IsRunning());
		ASSERT_EQ(Host.WaitForExit(90.0), 0) << Host.Output();
		const std::string Output = Host.Output();
		const size_t SavedAt = Output.find("Saved package /Game/Maps/Stage to ");
		ASSERT_NE(SavedAt, std::string::npos) << Output;
		// The panels were open in the map's world when it was saved: what is left out is left out by the save.
		const size_t PanelAt = Output.find("Tab '/NorvoTessaly/Editor/NorvoTakeLog.NorvoTakeLog_ActiveTab' opened.");
		ASSERT_NE(PanelAt, std::string::npos) << Output;
		EXPECT_LT(PanelAt, SavedAt) << Output;
		EXPECT_FALSE(Contains(Output, "LogPackageFiles: Warning")) << Output;
		Saved.push_back(ReadFile(Map));
	}

	// Every object of the map as shipped is still there, and no editor widget came in.
	const std::vector<std::string> Objects = ObjectLines(Saved[0]);
	for (const std::string& Object : Shipped)
	{
		EXPECT_NE(std::find(Objects.begin(), Objects.end(), Object), Objects.end()) << Object << "\n" << Joined(Objects);
	}
	EXPECT_FALSE(Contains(Saved[0], "Widget")) << Saved[0];
	for (size_t Session = 1; Session < Saved.size(); ++Session)
	{
		EXPECT_EQ(Joined(ObjectLines(Saved[Session])), Joined(Objects)) << "session " << Session + 1;
		EXPECT_EQ(Saved[Session].size(), Saved[0].size()) << "session " << Session + 1;
		EXPECT_EQ(Saved[Session], Saved[0]) << "session " << Session + 1;
	}
}
