#pragma once

#include "EngineTestHelpers.h"

/**
 * The media tests run on a project of their own: the AJA and Blackmagic plug-ins enabled, no Norvo plugin, 25 frames
 * a second, with the simulated cards of one description.
 */
inline FEngineTestOptions MediaTestProjectOptions(const FString& CaptureCards = TEXT("Default"))
{
	FEngineTestOptions Options;
	Options.SourceProjectDir = TEXT(MEDIA_TEST_PROJECT_DIR);
	Options.ExtraCommandLine = FString::Printf(TEXT("-CaptureCards=%s"), *CaptureCards);
	// The clock starts on a whole second, so the card's frames and timecodes are the same in every run.
	Options.EngineClockStart = 3600.0;
	return Options;
}

/** A fixture whose engine runs the editor with the cards of one description. */
class FMediaTestFixture : public FEngineTestFixture
{
protected:
	virtual FString GetCaptureCards() const { return TEXT("Default"); }
	FEngineTestOptions GetEngineOptions() const override { return MediaTestProjectOptions(GetCaptureCards()); }
};
