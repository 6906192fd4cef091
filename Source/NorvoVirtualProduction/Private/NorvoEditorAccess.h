#pragma once

#include "CoreMinimal.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

class INorvoVirtualProductionEditor;

namespace NorvoEditorAccess
{
	/** The editor module's interface while it is loaded; a game, and a build without the editor, have none. */
	inline INorvoVirtualProductionEditor* FindEditor()
	{
#if WITH_EDITOR
		return INorvoVirtualProductionEditor::GetIfLoaded();
#else
		return nullptr;
#endif
	}
}
