#pragma once

// The system's header as the engine's Windows code takes it: lean, and without the system's macros that take the
// engine's names (the file layer's CreateDirectory, DeleteFile, MoveFile and CopyFile, UObject's GetObject, ...), which
// would otherwise rename those calls in every file compiled after it, the next files of a unity batch too. The
// stand-in builds for Linux alone, where this header holds nothing.

#include "HAL/Platform.h"

#if PLATFORM_WINDOWS
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef MoveFile
#undef CopyFile
#undef GetFileAttributes
#undef GetTempFileName
#undef GetObject
#undef GetMessage
#undef PostMessage
#undef SendMessage
#undef GetCommandLine
#undef GetEnvironmentVariable
#undef GetCurrentTime
#undef GetClassName
#undef DrawText
#undef LoadString
#undef UpdateResource
#undef FindWindow
#undef CreateFont
#undef CreateDesktop
#undef PlaySound
#undef ReportEvent
#undef Yield
#undef MemoryBarrier
#endif
