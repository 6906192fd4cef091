#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Textures/SlateIcon.h"

/** How the toolbar menu and the Window menu bind the plugin's commands to the module's handlers. */
namespace NorvoEditorMenuActions
{
	/** Always enabled, never ticked and not repeated while held: each entry is a one-shot operator action. */
	inline void MapModuleAction(FUICommandList& CommandList, const TSharedPtr<FUICommandInfo>& Command, FNorvoVirtualProductionEditorModule* Module, void (FNorvoVirtualProductionEditorModule::*Handler)())
	{
		CommandList.MapAction(Command, FExecuteAction::CreateRaw(Module, Handler), FCanExecuteAction(), EUIActionRepeatMode::RepeatDisabled);
	}

	inline void MapOpenTab(FUICommandList& CommandList, const TSharedPtr<FUICommandInfo>& Command, FNorvoVirtualProductionEditorModule* Module, const TCHAR* TabId)
	{
		CommandList.MapAction(Command, FExecuteAction::CreateRaw(Module, &FNorvoVirtualProductionEditorModule::TryOpenTab, FName(TabId)), FCanExecuteAction(), EUIActionRepeatMode::RepeatDisabled);
	}

	/** The plugin icon as the toolbar and the Window menu show it. */
	FSlateIcon MakePluginIcon();
}
