#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "../NorvoTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// The plugin loads the maker's library at start-up, after its own modules, and binds its calls lazily (a delay-loaded
// import on the maker's platform). A module built like the plugin's must therefore load without the libraries and
// work once they are loaded into the global scope.
TEST(NorvoLateBindingTest, ModuleLoadsBeforeTheLibrariesAndWorksAfterThem)
{
	ASSERT_EQ(dlopen(NORVO_VP_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "this test must not link the libraries";

	void* Probe = dlopen(NORVO_PROBE_PATH, RTLD_LAZY | RTLD_LOCAL);
	ASSERT_NE(Probe, nullptr) << dlerror();
	using FProbeRun = const char* (*)(const char*);
	FProbeRun Run = reinterpret_cast<FProbeRun>(dlsym(Probe, "NorvoProbeRun"));
	ASSERT_NE(Run, nullptr) << dlerror();

	// Only the virtual-production library is loaded; its companion comes along through its own search path.
	void* Library = dlopen(NORVO_VP_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL);
	ASSERT_NE(Library, nullptr) << dlerror();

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

	// The plugin's modules and the library are closed as the engine shuts down; the device made above keeps a thread
	// in the library.
	ASSERT_EQ(dlclose(Probe), 0) << dlerror();
	ASSERT_EQ(dlclose(Library), 0) << dlerror();
	EXPECT_NE(dlopen(NORVO_VP_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stays loaded while its threads run";
}
