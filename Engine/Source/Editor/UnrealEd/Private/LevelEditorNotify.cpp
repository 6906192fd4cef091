#include "LevelEditorNotify.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"

void NotifyLevelEditorMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	if (FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor")))
	{
		LevelEditor->BroadcastMapChanged(World, MapChangeType);
	}
}
