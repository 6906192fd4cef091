#include "TestChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

FTestChildProcess::FTestChildProcess(const std::vector<std::string>& Arguments, const std::string& OutputFile)
{
	if (Arguments.empty())
	{
		return;
	}
	// Everything the child needs is made before the fork: after it, only calls that are safe in a copy of a process
	// whose other threads are gone.
	std::vector<std::string> Copies = Arguments;
	std::vector<char*> Argv;
	for (std::string& Argument : Copies)
	{
		Argv.push_back(Argument.data());
	}
	Argv.push_back(nullptr);
	const pid_t Parent = getpid();
	const pid_t Child = fork();
	if (Child == 0)
	{
		// The system kills the child when the thread that started it ends, however it ends.
		if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != Parent)
		{
			_exit(127);
		}
		const int Output = open(OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if (Output < 0 || dup2(Output, 1) < 0 || dup2(Output, 2) < 0)
		{
			_exit(127);
		}
		execve(Argv[0], Argv.data(), environ);
		_exit(127);
	}
	Pid = Child;
}

FTestChildProcess::~FTestChildProcess()
{
	Kill();
}

void FTestChildProcess::Signal(int Number) const
{
	if (Pid > 0)
	{
		kill(Pid, Number);
	}
}

void FTestChildProcess::Kill()
{
	if (Pid > 0)
	{
		kill(Pid, SIGKILL);
		waitpid(Pid, nullptr, 0);
		Pid = -1;
	}
}

int FTestChildProcess::WaitForExit(double TimeoutSeconds)
{
	if (Pid <= 0)
	{
		return -1;
	}
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	int Status = 0;
	while (Pid > 0 && waitpid(Pid, &Status, WNOHANG) != Pid)
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	Pid = -1;
	return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}
