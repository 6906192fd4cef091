#pragma once

#include "EngineTestHelpers.h"

/** The editor's tests run on a project of their own (no plugins; maps with test actors), at 25 frames a second. */
inline FEngineTestOptions EditorTestProjectOptions(bool bGame = false)
{
	FEngineTestOptions Options;
	Options.SourceProjectDir = TEXT(EDITOR_TEST_PROJECT_DIR);
	Options.bGame = bGame;
	return Options;
}

/** A fixture whose engine runs the editor on the editor test project. */
class FEditorTestFixture : public FEngineTestFixture
{
protected:
	FEngineTestOptions GetEngineOptions() const override { return EditorTestProjectOptions(); }
};
