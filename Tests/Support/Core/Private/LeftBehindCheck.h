#pragma once

#include "CoreMinimal.h"
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <vector>

/**
 * Fails a test that leaves something behind when it ends: background work still running (the task graph reports it
 * as a LogTaskGraph error as it shuts down, which this check does at the end of every test), files in the process's
 * temporary folder, child processes, or sockets still listening or bound. Whatever it can clean up it does, so the
 * next test starts clean.
 */
class FLeftBehindCheck : public ::testing::EmptyTestEventListener, public FOutputDevice
{
public:
	/** TempRoot: the folder the process's temporary files go to (TMPDIR); it should be empty between tests. */
	explicit FLeftBehindCheck(std::string InTempRoot);
	~FLeftBehindCheck() override;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	void OnTestStart(const ::testing::TestInfo& Test) override;
	void OnTestEnd(const ::testing::TestInfo& Test) override;

	/** The same checks once all tests ran: what suite set-ups and tear-downs left. Empty when nothing was left. */
	std::vector<std::string> CheckAtExit();

private:
	std::vector<std::string> Check();
	std::vector<std::string> TakeTaskGraphErrors();

	std::string TempRoot;
	std::set<std::string> SocketsAtStart;
	std::mutex Mutex;
	std::vector<std::string> TaskGraphErrors;
};
