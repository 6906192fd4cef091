#pragma once

#include "EngineTestHelpers.h"

/** The engine's tests run on a project of their own, without the plugin, at a fixed 25 frames a second. */
inline FEngineTestOptions EngineTestProjectOptions()
{
	FEngineTestOptions Options;
	Options.SourceProjectDir = TEXT(ENGINE_TEST_PROJECT_DIR);
	return Options;
}
