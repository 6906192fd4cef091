#include "NorvoTrackingAPI/NorvoString.h"

// One call into the library, so that the module needs it.
extern "C" __attribute__((visibility("default"))) const char* NorvoPathAskedText()
{
	static norvo::NorvoString Text("found");
	return Text.c_str();
}
