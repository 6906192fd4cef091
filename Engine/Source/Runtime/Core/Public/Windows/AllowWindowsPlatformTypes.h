// No include guard: each use opens a block that HideWindowsPlatformTypes.h closes.
//
// Opens a block in which code may use the system's own type names (INT, UINT, DWORD, FLOAT, TRUE, FALSE) where the
// engine has names of its own; HideWindowsPlatformTypes.h closes it. Blocks do not nest.

#include "Windows/WindowsHWrapper.h"

#ifdef WINDOWS_PLATFORM_TYPES_GUARD
#error AllowWindowsPlatformTypes.h is already open: close it with HideWindowsPlatformTypes.h before opening it again
#endif
#define WINDOWS_PLATFORM_TYPES_GUARD

#define INT ::INT
#define UINT ::UINT
#define DWORD ::DWORD
#define FLOAT ::FLOAT
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
