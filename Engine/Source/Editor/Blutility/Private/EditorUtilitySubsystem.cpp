#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Docking/SDockTab.h"

UEditorUtilitySubsystem::UEditorUtilitySubsystem()
{
}

bool UEditorUtilitySubsystem::SpawnRegisteredTabByID(FName NewTabID)
{
	UEditorUtilityWidgetBlueprint* const* Found = RegisteredTabs.Find(NewTabID);
	if (!Found || !*Found)
	{
		return false;
	}
	FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor"));
	TSharedPtr<FTabManager> TabManager = LevelEditor ? LevelEditor->GetLevelEditorTabManager() : nullptr;
	if (!TabManager.IsValid())
	{
		return false;
	}
	return TabManager->TryInvokeTab(FTabId(NewTabID)).IsValid();
}

bool UEditorUtilitySubsystem::DoesTabExist(FName NewTabID)
{
	return RegisteredTabs.Contains(NewTabID);
}
