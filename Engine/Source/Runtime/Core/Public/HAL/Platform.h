#pragma once

#include <cstddef>
#include <cstdint>

// Fixed-size integer names used throughout the engine.
typedef uint8_t uint8;
typedef uint16_t uint16;
typedef uint32_t uint32;
typedef uint64_t uint64;
typedef int8_t int8;
typedef int16_t int16;
typedef int32_t int32;
typedef int64_t int64;
typedef char ANSICHAR;
typedef char16_t WIDECHAR;
typedef char UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;
typedef intptr_t PTRINT;
typedef uintptr_t UPTRINT;
typedef size_t SIZE_T;
typedef ptrdiff_t SSIZE_T;

// The engine's Linux builds use 16-bit characters for TCHAR.
typedef char16_t TCHAR;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define PLATFORM_LINUX 1
#define PLATFORM_WINDOWS 0
#define PLATFORM_MAC 0
#define PLATFORM_DESKTOP 1
#define PLATFORM_64BITS 1
#define PLATFORM_LITTLE_ENDIAN 1

#ifndef WITH_EDITOR
#define WITH_EDITOR 1
#endif
#ifndef WITH_EDITORONLY_DATA
#define WITH_EDITORONLY_DATA 1
#endif
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif
#ifndef UE_BUILD_DEBUG
#define UE_BUILD_DEBUG 0
#endif
#ifndef DO_CHECK
#define DO_CHECK 1
#endif
#ifndef WITH_ENGINE
#define WITH_ENGINE 1
#endif
#define ENGINE_MAJOR_VERSION 4
#define ENGINE_MINOR_VERSION 27
#define ENGINE_PATCH_VERSION 2

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))
#define VARARGS
#define CDECL
#define STDCALL
#define RESTRICT __restrict
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]
/**
 * Marks a declaration of the stand-in that the engine does not have: a hook through which tests and the host drive or
 * observe the stand-in, or a helper of the stand-in's own. It expands to nothing; a test collects the names it marks
 * (Tests/Engine/StandInApiCheck) and fails when plugin code uses one.
 */
#define STANDIN_TEST_HOOK
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define PRAGMA_DISABLE_DEPRECATION_WARNINGS _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
#define PRAGMA_ENABLE_DEPRECATION_WARNINGS _Pragma("GCC diagnostic pop")
#define PRAGMA_DISABLE_OPTIMIZATION
#define PRAGMA_ENABLE_OPTIMIZATION
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
#define LINE_TERMINATOR TEXT("\n")
#define ANSI_TO_TCHAR_IMPL_DUMMY

enum { INDEX_NONE = -1 };

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};

enum EInPlace
{
	InPlace
};

namespace UE4Types_Detail
{
	static_assert(sizeof(TCHAR) == 2, "TCHAR is 16 bits on Linux");
}
