#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The leak checker scans each thread's dynamic TLS blocks for pointers. A runtime that guesses a block's bounds from
// its address alone takes a block that starts 16 bytes into a page for one of glibc 2.19, reads the allocator's chunk
// header before it as that block's bounds, and its tracer crashes on the range. The editor host loads such a block
// (libgnutls's, through libcurl) and hit that page offset by chance; here the block is put there on purpose.
TEST(LeakSanitizer, ScansADynamicTlsBlockThatStartsSixteenBytesIntoAPage)
{
	void* Library = dlopen(DYNAMIC_TLS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(Library, nullptr) << dlerror();
	const auto ThreadBlock = reinterpret_cast<void* (*)()>(dlsym(Library, "NorvoDynamicTlsBlock"));
	ASSERT_NE(ThreadBlock, nullptr) << dlerror();

	// The sanitizer's allocator hands out chunks of a size in address order, each 16 bytes of header before the
	// memory: once a 16-byte allocation ends a page, the next one (glibc's block) starts 16 bytes into the page after.
	constexpr uintptr_t PageSize = 4096;
	std::vector<void*> Kept;
	Kept.reserve(PageSize);
	for (uintptr_t Count = 0; Count < PageSize; ++Count)
	{
		Kept.push_back(std::malloc(16));
		if (reinterpret_cast<uintptr_t>(Kept.back()) % PageSize == PageSize - 16)
		{
			break;
		}
	}
	const uintptr_t Block = reinterpret_cast<uintptr_t>(ThreadBlock());
	ASSERT_EQ(Block % PageSize, 16u) << "the block did not land where this case needs it; the allocator's order changed";

	// In a child, so that a tracer that dies fails this test with its own output rather than ending the process.
	const pid_t Child = fork();
	ASSERT_NE(Child, -1);
	if (Child == 0)
	{
		__lsan_do_leak_check();
		_exit(0);
	}
	int Status = 0;
	ASSERT_EQ(waitpid(Child, &Status, 0), Child);
	EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
		<< "the leak check failed on a dynamic TLS block at page offset 16: the runtime guessed the block's bounds";

	for (void* Pointer : Kept)
	{
		std::free(Pointer);
	}
	dlclose(Library);
}
