#include "EditorUtilityWidgetBlueprint.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorUtilityWidget.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/World.h"
#include "Framework/Docking/TabManager.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Docking/SDockTab.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorUtilityWidget, Log, All);

UEditorUtilityWidgetBlueprint::UEditorUtilityWidgetBlueprint()
{
	ParentClass = UEditorUtilityWidget::StaticClass();
}

TSharedRef<SDockTab> UEditorUtilityWidgetBlueprint::SpawnEditorUITab(const FSpawnTabArgs& SpawnTabArgs)
{
	TSharedRef<SDockTab> SpawnedTab = SNew(SDockTab);
	if (UEditorUtilityWidget* Widget = CreateUtilityWidget())
	{
		SpawnedTab->SetContent(Widget->TakeWidget());
	}
	SpawnedTab->SetOnTabClosed(SDockTab::FOnTabClosedCallback::CreateUObject(this, &UEditorUtilityWidgetBlueprint::UpdateRespawnListIfNeeded));
	return SpawnedTab;
}

UEditorUtilityWidget* UEditorUtilityWidgetBlueprint::CreateUtilityWidget()
{
	CreatedUMGWidget = nullptr;
	UClass* WidgetClass = GeneratedClass;
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!WidgetClass || !WidgetClass->IsChildOf(UEditorUtilityWidget::StaticClass()))
	{
		UE_LOG(LogEditorUtilityWidget, Warning, TEXT("Editor utility widget blueprint %s has no widget class; its tab is empty."), *GetPathName());
		return nullptr;
	}
	if (!World)
	{
		UE_LOG(LogEditorUtilityWidget, Warning, TEXT("Editor utility widget blueprint %s: the editor has no world to make its widget in; its tab is empty."), *GetPathName());
		return nullptr;
	}
	CreatedUMGWidget = CreateWidget<UEditorUtilityWidget>(World, WidgetClass);
	if (CreatedUMGWidget)
	{
		// The widget lives in the editor's world, yet belongs to the editor, not to the map: it is never saved with it.
		CreatedUMGWidget->SetFlags(RF_Transient);
	}
	return CreatedUMGWidget;
}

void UEditorUtilityWidgetBlueprint::UpdateRespawnListIfNeeded(TSharedRef<SDockTab> TabBeingClosed)
{
	CreatedUMGWidget = nullptr;
}
