#include "CoreMinimal.h"
#include "LeftBehindCheck.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
	/**
	 * A temporary folder of this process's own, made the process's TMPDIR, so that whatever a test leaves in
	 * temporary folders is seen (and removed) when it ends.
	 */
	std::string MakeProcessTempRoot()
	{
		std::error_code Error;
		std::string Template = (std::filesystem::temp_directory_path(Error) / "NorvoTests-XXXXXX").string();
		if (Error || !mkdtemp(Template.data()))
		{
			std::fprintf(stderr, "Could not make a temporary folder for the tests under %s\n", Template.c_str());
			std::exit(1);
		}
		setenv("TMPDIR", Template.c_str(), 1);
		return Template;
	}
}

// Every test executable shows the engine log on standard output, so a failing case prints what led to it, and
// fails a test that leaves work, files, processes or sockets behind.
int main(int argc, char** argv)
{
	const std::string TempRoot = MakeProcessTempRoot();
	testing::InitGoogleTest(&argc, argv);
	static FOutputDeviceStdOutput StdOut;
	GLog->AddOutputDevice(&StdOut);

	FLeftBehindCheck LeftBehind(TempRoot);
	testing::TestEventListeners& Listeners = testing::UnitTest::GetInstance()->listeners();
	Listeners.Append(&LeftBehind);
	int Result = RUN_ALL_TESTS();
	Listeners.Release(&LeftBehind);

	for (const std::string& Problem : LeftBehind.CheckAtExit())
	{
		std::fprintf(stderr, "Left behind by the tests: %s\n", Problem.c_str());
		Result = 1;
	}
	std::error_code Ignored;
	std::filesystem::remove_all(TempRoot, Ignored);
	GLog->RemoveOutputDevice(&StdOut);
	return Result;
}
