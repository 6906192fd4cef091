#include <cstdint>

// A library with a thread-local block of 16 bytes, as the system's libgnutls has. Loaded with dlopen, it gets no room
// in the threads' static TLS: glibc takes each thread's block from malloc when the thread first uses it.
extern "C" __attribute__((visibility("default"))) void* NorvoDynamicTlsBlock()
{
	static thread_local uint64_t Block[2];
	return Block;
}
