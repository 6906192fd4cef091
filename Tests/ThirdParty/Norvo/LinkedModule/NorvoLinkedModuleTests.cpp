#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "../NorvoTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// The plugin's modules link the maker's libraries, which the loader brings in with the first module that needs them; the
// engine opens a module with its symbols kept to itself. A module built like that must bring the libraries and work.
TEST(NorvoLinkedModuleTest, TheLibrariesComeWithTheModuleAndOutliveIt)
{
	ASSERT_EQ(dlopen(NORVO_VP_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "this test must not link the libraries";

	void* Probe = dlopen(NORVO_PROBE_PATH, RTLD_LAZY | RTLD_LOCAL);
	ASSERT_NE(Probe, nullptr) << dlerror();
	using FProbeRun = const char* (*)(const char*);
	FProbeRun Run = reinterpret_cast<FProbeRun>(dlsym(Probe, "NorvoProbeRun"));
	ASSERT_NE(Run, nullptr) << dlerror();
	// The libraries came with the module, found through its runtime path.
	for (const char* Name : {NORVO_VP_LIBRARY_NAME, NORVO_TRACKING_LIBRARY_NAME})
	{
		void* Library = dlopen(Name, RTLD_NOW | RTLD_NOLOAD);
		EXPECT_NE(Library, nullptr) << Name << " is loaded with the module";
		if (Library)
		{
			dlclose(Library);
		}
	}

	const std::string Address = NorvoTest::MakeRandomLoopbackAddress();
	norvo::sim::KynmarSimulator Simulator("KYN-LATE");
	ASSERT_TRUE(Simulator.start(Address));
	// On a thread of its own, whose thread-local data is gone when it ends: that would keep the library loaded too.
	std::string Failure;
	std::thread([&]() { Failure = Run(Address.c_str()); }).join();
	EXPECT_EQ(Failure, "");
	EXPECT_EQ(Simulator.getState().tcOffset, 5);
	EXPECT_EQ(Simulator.getState().jamCount, 1);
	EXPECT_EQ(Simulator.getState().networkPort, 14000);

	// The plugin's modules are closed as the engine shuts down; the device made above keeps a thread in the library.
	ASSERT_EQ(dlclose(Probe), 0) << dlerror();
	EXPECT_NE(dlopen(NORVO_VP_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stays loaded while its threads run";
}
