#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"

class SWidget;

/**
 * The level editor's Window menu, built as the editor builds it each time the menu opens: its own sections in order
 * ("LevelEditorTabs", "General", "WindowLayout") with the extenders of the level editor's menu extensibility
 * manager applied at their hooks. The widget made is an SMultiBoxWidget keeping what was built.
 */
class LEVELEDITOR_API FLevelEditorMenu
{
public:
	static TSharedRef<SWidget> MakeWindowMenu(const TSharedRef<FUICommandList>& InCommandList);
};

/**
 * The level editor's main toolbar, built as the editor builds it: its sections in order ("File", "Settings", "World",
 * "Compile", "Game") with the extenders of the level editor's toolbar extensibility manager applied at their hooks.
 */
class LEVELEDITOR_API FLevelEditorToolBar
{
public:
	static TSharedRef<SWidget> MakeLevelEditorToolBar(const TSharedRef<FUICommandList>& InCommandList);
};
