#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

/**
 * A program a test starts (an editor host, a service), its standard output and error going to a file. It ends with
 * the test whatever the outcome: killed when this object goes, and by the system when the test process ends in any
 * other way (a crash, an assertion that aborts, the test runner's kill at a time-out), so that no test ever leaves a
 * host running. Start it from the test's own thread: the system ties the child to the thread that started it.
 */
class FTestChildProcess
{
public:
	/** Starts Arguments[0] with the arguments after it, its output (both streams) in OutputFile. */
	FTestChildProcess(const std::vector<std::string>& Arguments, const std::string& OutputFile);
	~FTestChildProcess();
	FTestChildProcess(const FTestChildProcess&) = delete;
	FTestChildProcess& operator=(const FTestChildProcess&) = delete;

	bool IsStarted() const { return Pid > 0; }
	pid_t GetPid() const { return Pid; }

	void Signal(int Number) const;
	/** Ends it at once, as a crash would. */
	void Kill();
	/** Its exit code (128 + the signal when a signal ended it), or -1 when it did not end within TimeoutSeconds. */
	int WaitForExit(double TimeoutSeconds);

private:
	pid_t Pid = -1;
};
