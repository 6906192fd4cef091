#pragma once

#include "TestTempDirectory.h"
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

// The editor host run as a child process on its own copy of the example project and its own loopback address, as a
// user starts it.

extern char** environ;

namespace EditorHostProcess
{
	inline std::string ReadFile(const std::string& Path)
	{
		std::ifstream Stream(Path);
		std::stringstream Text;
		Text << Stream.rdbuf();
		return Text.str();
	}

	inline bool Contains(const std::string& Text, const std::string& Part)
	{
		return Text.find(Part) != std::string::npos;
	}

	/** A loopback address of its own (127.x.y.z) for a host, so hosts running side by side never meet on a port. */
	inline std::string MakeHostAddress()
	{
		static std::mt19937 Generator(std::random_device{}());
		std::uniform_int_distribution<int> Octet(1, 254);
		return "127." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator)) + "." + std::to_string(Octet(Generator));
	}

	inline std::vector<char*> ToPointers(std::vector<std::string>& Strings)
	{
		std::vector<char*> Pointers;
		for (std::string& Text : Strings)
		{
			Pointers.push_back(Text.data());
		}
		Pointers.push_back(nullptr);
		return Pointers;
	}

	inline const char* const ServerStartedLine = "Started Norvo Virtual Production server";

	/** The host started as a child process on a copy of the Stage project, its output in a file. */
	class FHostProcess
	{
	public:
		/** ConfigLines: text added to the end of the project's config files, by their name in Config/. */
		explicit FHostProcess(const std::vector<std::string>& Arguments, bool bWithProject = true,
			const std::vector<std::pair<std::string, std::string>>& ConfigLines = {})
		{
			const std::filesystem::path Project = std::filesystem::path(Temp.Path()) / "Stage";
			std::filesystem::copy(NORVO_STAGE_PROJECT_DIR, Project, std::filesystem::copy_options::recursive);
			std::filesystem::remove_all(Project / "Saved");
			for (const std::pair<std::string, std::string>& Lines : ConfigLines)
			{
				std::ofstream(Project / "Config" / Lines.first, std::ios::app) << "\n" << Lines.second;
			}
			ProjectPath = Project.string();
			LogPath = (Project / "Saved/Logs/Stage.log").string();
			OutputPath = Temp / "output.txt";

			std::vector<std::string> Argv = {EDITOR_HOST_PATH};
			Argv.push_back(bWithProject ? (Project / "Stage.uproject").string() : (Project / "Missing.uproject").string());
			Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
			// The engine's servers (Remote Control, the multi-engine server) listen on the host's own address.
			Argv.push_back("-multihome=" + Address);
			std::vector<char*> RawArgv = ToPointers(Argv);

			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_addopen(&Actions, 1, OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			posix_spawn_file_actions_adddup2(&Actions, 1, 2);
			const int Error = posix_spawn(&Pid, EDITOR_HOST_PATH, &Actions, nullptr, RawArgv.data(), environ);
			posix_spawn_file_actions_destroy(&Actions);
			EXPECT_EQ(Error, 0) << "could not start " << EDITOR_HOST_PATH;
			if (Error != 0)
			{
				Pid = -1;
			}
		}

		~FHostProcess()
		{
			if (Pid > 0)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
			}
		}

		/** The exit code, or -1 when the host did not end within the time (it is then killed). */
		int WaitForExit(double TimeoutSeconds = 90.0)
		{
			int Status = 0;
			const bool bExited = WaitFor([&]() { return Pid <= 0 || waitpid(Pid, &Status, WNOHANG) == Pid; }, TimeoutSeconds);
			if (!bExited || Pid <= 0)
			{
				return -1;
			}
			Pid = -1;
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		}

		/** Polls Condition until it holds or the time is up. */
		static bool WaitFor(const std::function<bool()>& Condition, double TimeoutSeconds)
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
			while (!Condition())
			{
				if (std::chrono::steady_clock::now() > Deadline)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			return true;
		}

		void Signal(int Number) const { kill(Pid, Number); }
		std::string Log() const { return ReadFile(LogPath); }
		std::string Output() const { return ReadFile(OutputPath); }
		/** The host's own loopback address (its -multihome). */
		const std::string& GetAddress() const { return Address; }
		/** The host's copy of the project. */
		const std::string& GetProjectDir() const { return ProjectPath; }

	private:
		std::string Address = MakeHostAddress();
		FTestTempDirectory Temp;
		std::string ProjectPath;
		std::string LogPath;
		std::string OutputPath;
		pid_t Pid = -1;
	};
}
