// No include guard: closes the block AllowWindowsPlatformTypes.h opened.
//
// Ends the system's type names' block: what the file compiles after this (and the next file of a unity batch) sees
// the engine's names again.

#ifndef WINDOWS_PLATFORM_TYPES_GUARD
#error HideWindowsPlatformTypes.h closes a block that AllowWindowsPlatformTypes.h did not open
#endif
#undef WINDOWS_PLATFORM_TYPES_GUARD

#undef INT
#undef UINT
#undef DWORD
#undef FLOAT
#undef TRUE
#undef FALSE
