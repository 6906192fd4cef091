#pragma once

#include "TestHostProcess.h"
#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The editor host run as a child process on its own copy of the example project and its own loopback address, as a
// user starts it.

namespace EditorHostProcess
{
	inline std::string ReadFile(const std::string& Path)
	{
		return FTestHostProcess::ReadFile(Path);
	}

	inline bool Contains(const std::string& Text, const std::string& Part)
	{
		return Text.find(Part) != std::string::npos;
	}

	inline const char* const ServerStartedLine = "Started Norvo Virtual Production server";

	/** The host started as a child process on a copy of the Stage project, its output in a file. */
	class FHostProcess
	{
	public:
		/**
		 * ConfigLines: text added to the end of the project's config files, by their name in Config/. Prepare: what
		 * the test changes in the copy of the project (given its folder) before the host starts.
		 */
		explicit FHostProcess(const std::vector<std::string>& Arguments, bool bWithProject = true,
			const std::vector<std::pair<std::string, std::string>>& ConfigLines = {},
			const std::function<void(const std::filesystem::path&)>& Prepare = nullptr)
		{
			const std::filesystem::path Project = std::filesystem::path(Temp.Path()) / "Stage";
			std::string CopyError;
			EXPECT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
			for (const std::pair<std::string, std::string>& Lines : ConfigLines)
			{
				std::ofstream(Project / "Config" / Lines.first, std::ios::app) << "\n" << Lines.second;
			}
			if (Prepare)
			{
				Prepare(Project);
			}
			ProjectPath = Project.string();
			LogPath = (Project / "Saved/Logs/Stage.log").string();
			OutputPath = Temp / "output.txt";

			std::vector<std::string> Argv = {bWithProject ? (Project / "Stage.uproject").string() : (Project / "Missing.uproject").string()};
			Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
			// The engine's servers (Remote Control, the multi-engine server) listen on the host's own address.
			Argv.push_back("-multihome=" + Address);
			Process = std::make_unique<FTestHostProcess>(EDITOR_HOST_PATH, Argv, OutputPath);
			EXPECT_TRUE(Process->IsRunning()) << "could not start " << EDITOR_HOST_PATH;
		}

		/** The exit code, or -1 when the host did not end within the time (it is killed with this object). */
		int WaitForExit(double TimeoutSeconds = 90.0)
		{
			return Process->WaitForExit(TimeoutSeconds);
		}

		/** Polls Condition until it holds or the time is up. */
		static bool WaitFor(const std::function<bool()>& Condition, double TimeoutSeconds)
		{
			return FTestHostProcess::WaitFor(Condition, TimeoutSeconds);
		}

		void Signal(int Number) const { Process->Signal(Number); }
		std::string Log() const { return ReadFile(LogPath); }
		std::string Output() const { return ReadFile(OutputPath); }
		/** The host's own loopback address (its -multihome). */
		const std::string& GetAddress() const { return Address; }
		/** The host's copy of the project. */
		const std::string& GetProjectDir() const { return ProjectPath; }

	private:
		std::string Address = FTestHostProcess::MakeLoopbackAddress();
		FTestTempDirectory Temp;
		std::string ProjectPath;
		std::string LogPath;
		std::string OutputPath;
		std::unique_ptr<FTestHostProcess> Process;
	};
}
