#include "CoreMinimal.h"
#include "Async/Async.h"
#include "HAL/PlatformProcess.h"
#include "TestChildProcess.h"
#include "TestTempDirectory.h"
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// The test support fails a test that leaves something behind. Each case below runs a test that does, in a process of
// its own, and checks that it failed naming what it left. The leaving tests exist only in such a process, so the test
// runner never lists them as tests of their own.

namespace
{
	const char* const LeavingTestsVariable = "NORVO_REGISTER_LEAVING_TESTS";

	void LeaveAPoolTaskRunning()
	{
		// Stuck for longer than a shut-down waits; the process ends before it does.
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, []() { FPlatformProcess::Sleep(60.f); });
	}

	void LeaveATemporaryFolder()
	{
		std::filesystem::create_directory(std::filesystem::temp_directory_path() / "Forgotten");
	}

	void LeaveAListeningSocket()
	{
		const int Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in Endpoint{};
		Endpoint.sin_family = AF_INET;
		Endpoint.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		ASSERT_EQ(bind(Fd, reinterpret_cast<sockaddr*>(&Endpoint), sizeof(Endpoint)), 0);
		ASSERT_EQ(listen(Fd, 1), 0);
	}

	void LeaveAChildProcess()
	{
		// The child reads until its standard input closes, which happens when this process ends.
		int Pipe[2];
		ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[0], 0);
		char Shell[] = "/bin/sh";
		char Option[] = "-c";
		char Script[] = "read Line";
		char* Argv[] = {Shell, Option, Script, nullptr};
		pid_t Pid = -1;
		ASSERT_EQ(posix_spawn(&Pid, Shell, &Actions, nullptr, Argv, environ), 0);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[0]);
	}

	struct FLeavingCase
	{
		const char* TestName;
		void (*Leave)();
		/** What the failure names. */
		const char* Named;
	};

	const FLeavingCase LeavingCases[] = {
		{"APoolTaskRunning", &LeaveAPoolTaskRunning, "A worker thread was still busy"},
		{"ATemporaryFolder", &LeaveATemporaryFolder, "temporary folder"},
		{"AListeningSocket", &LeaveAListeningSocket, "a socket still listening or bound"},
		{"AChildProcess", &LeaveAChildProcess, "a child process that is still running"},
	};

	class FLeavingTest : public ::testing::Test
	{
	public:
		explicit FLeavingTest(void (*InLeave)())
			: Leave(InLeave)
		{
		}
		void TestBody() override { Leave(); }

	private:
		void (*Leave)();
	};

	/** Where the crashing test below writes the process id of the host it started. */
	const char* const ChildPidFileVariable = "NORVO_CHILD_PID_FILE";

	/** A test that has started a program of its own (as the host tests start editors) when its process dies. */
	void CrashWithAChildRunning()
	{
		FTestChildProcess Child({"/bin/sleep", "60"}, "/dev/null");
		ASSERT_TRUE(Child.IsStarted());
		std::ofstream(std::getenv(ChildPidFileVariable)) << Child.GetPid() << "\n";
		std::abort();
	}

	const bool GLeavingTestsRegistered = []()
	{
		if (!std::getenv(LeavingTestsVariable))
		{
			return false;
		}
		for (const FLeavingCase& Case : LeavingCases)
		{
			::testing::RegisterTest("LeavingTest", Case.TestName, nullptr, nullptr, __FILE__, __LINE__, [Leave = Case.Leave]() -> ::testing::Test* { return new FLeavingTest(Leave); });
		}
		::testing::RegisterTest("LeavingTest", "ACrashWithAChildRunning", nullptr, nullptr, __FILE__, __LINE__, []() -> ::testing::Test* { return new FLeavingTest(&CrashWithAChildRunning); });
		return true;
	}();

	/** Whether a process runs (one that ended but was not yet reaped by its new parent does not). */
	bool IsRunning(pid_t Pid)
	{
		std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
		std::string Fields;
		if (!std::getline(Stat, Fields))
		{
			return false;
		}
		const size_t NameEnd = Fields.rfind(')');
		return NameEnd == std::string::npos || Fields.compare(NameEnd + 2, 1, "Z") != 0;
	}

	void PrintTo(const FLeavingCase& Case, std::ostream* Stream)
	{
		*Stream << Case.TestName;
	}

	class LeftBehindTest : public ::testing::TestWithParam<FLeavingCase>
	{
	};

	/** Runs one leaving test in a new process of this executable; its exit code (-1 when it did not end in time). */
	int RunLeavingTest(const std::string& TestName, const std::string& OutputPath, double TimeoutSeconds)
	{
		std::string Executable = std::filesystem::read_symlink("/proc/self/exe").string();
		std::string FilterArgument = "--gtest_filter=" + TestName;
		char* Argv[] = {Executable.data(), FilterArgument.data(), nullptr};
		std::vector<std::string> Environment;
		for (char** Entry = environ; *Entry; ++Entry)
		{
			Environment.push_back(*Entry);
		}
		Environment.push_back(std::string(LeavingTestsVariable) + "=1");
		std::vector<char*> RawEnvironment;
		for (std::string& Entry : Environment)
		{
			RawEnvironment.push_back(Entry.data());
		}
		RawEnvironment.push_back(nullptr);

		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, 1, OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_adddup2(&Actions, 1, 2);
		pid_t Pid = -1;
		const int Error = posix_spawn(&Pid, Executable.c_str(), &Actions, nullptr, Argv, RawEnvironment.data());
		posix_spawn_file_actions_destroy(&Actions);
		if (Error != 0)
		{
			return -1;
		}
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
		int Status = 0;
		while (waitpid(Pid, &Status, WNOHANG) != Pid)
		{
			if (std::chrono::steady_clock::now() > Deadline)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
				return -1;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	}
}

TEST_P(LeftBehindTest, FailsTheTestNamingWhatItLeft)
{
	const FLeavingCase& Case = GetParam();
	FTestTempDirectory Temp;
	const std::string OutputPath = Temp / "output.txt";
	const std::string TestName = std::string("LeavingTest.") + Case.TestName;
	const int ExitCode = RunLeavingTest(TestName, OutputPath, 60.0);
	std::stringstream Output;
	Output << std::ifstream(OutputPath).rdbuf();

	EXPECT_EQ(ExitCode, 1) << Output.str();
	EXPECT_NE(Output.str().find("Left behind by this test: "), std::string::npos) << Output.str();
	EXPECT_NE(Output.str().find(Case.Named), std::string::npos) << Output.str();
	EXPECT_NE(Output.str().find("[  FAILED  ] " + TestName), std::string::npos) << Output.str();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeftBehindTest, ::testing::ValuesIn(LeavingCases),
	[](const ::testing::TestParamInfo<FLeavingCase>& Info) { return std::string(Info.param.TestName); });

TEST(LeftBehind, AProgramATestStartedEndsWithTheTestProcessHoweverThatEnds)
{
	FTestTempDirectory Temp;
	const std::string PidFile = Temp / "child.pid";
	// The crashing process's own temporary folder, which it cannot remove, goes with this test's.
	const std::string TestsTemp = std::getenv("TMPDIR");
	setenv(ChildPidFileVariable, PidFile.c_str(), 1);
	setenv("TMPDIR", Temp.Path().c_str(), 1);
	const int ExitCode = RunLeavingTest("LeavingTest.ACrashWithAChildRunning", Temp / "output.txt", 60.0);
	setenv("TMPDIR", TestsTemp.c_str(), 1);
	unsetenv(ChildPidFileVariable);
	EXPECT_EQ(ExitCode, 128 + SIGABRT);

	pid_t Child = -1;
	ASSERT_TRUE(std::ifstream(PidFile) >> Child) << "the crashing test started its program";
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (IsRunning(Child) && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_FALSE(IsRunning(Child)) << "the program of a test process that crashed still runs";
}
