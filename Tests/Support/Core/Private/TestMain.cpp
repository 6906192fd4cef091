#include "CoreMinimal.h"
#include <gtest/gtest.h>

// Every test executable shows the engine log on standard output, so a failing case prints what led to it.
int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	static FOutputDeviceStdOutput StdOut;
	GLog->AddOutputDevice(&StdOut);
	const int Result = RUN_ALL_TESTS();
	GLog->RemoveOutputDevice(&StdOut);
	return Result;
}
