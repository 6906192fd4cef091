#pragma once

// The maker's libraries export only what their headers promise; everything else stays hidden (-fvisibility=hidden).
// On this platform importing and exporting are the same attribute, so one macro serves both sides.
#if defined(_WIN32)
	#if defined(NORVO_BUILDING_LIBRARY)
		#define NORVO_API __declspec(dllexport)
	#else
		#define NORVO_API __declspec(dllimport)
	#endif
#else
	#define NORVO_API __attribute__((visibility("default")))
#endif
