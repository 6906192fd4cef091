#pragma once

#include "CoreMinimal.h"

/**
 * The options the host takes, its own and those of the engine and plugin it runs: the usage lists them all, and an
 * option the host does not know, or one whose value does not read, is said in a warning rather than passed over.
 */
namespace HostOptions
{
	/** Whether the arguments ask for the usage: --help, -help or -h. */
	bool IsHelpRequested(int ArgC, char** ArgV);

	/** How to start the host, and every option it takes. */
	FString GetUsage();

	/** Logs a warning for each argument after the project that is no option of the host, or whose value does not read. */
	void WarnAboutOptions(int ArgC, char** ArgV);

	/** The frame limit -Frames= gives; 0 (run until stopped) without one, or when it is no whole number above 0. */
	int32 GetFrameLimit(const FString& CommandLine);
}
