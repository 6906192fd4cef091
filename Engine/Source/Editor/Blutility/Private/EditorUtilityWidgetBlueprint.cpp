#include "EditorUtilityWidgetBlueprint.h"
#include "EditorUtilityWidget.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Framework/Docking/TabManager.h"
#include "UObject/Package.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Docking/SDockTab.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorUtilityWidget, Log, All);

namespace
{
	/** The tab content of a panel: it stands for the widget's slate side and keeps the widget object it shows. */
	class SEditorUtilityWidgetHost : public SCompoundWidget
	{
	public:
		explicit SEditorUtilityWidgetHost(UEditorUtilityWidget* InWidget)
			: Widget(InWidget)
		{
		}

		FName GetType() const override { return FName(TEXT("SEditorUtilityWidgetHost")); }

	private:
		TWeakObjectPtr<UEditorUtilityWidget> Widget;
	};
}

UEditorUtilityWidgetBlueprint::UEditorUtilityWidgetBlueprint()
{
	ParentClass = UEditorUtilityWidget::StaticClass();
}

TSharedRef<SDockTab> UEditorUtilityWidgetBlueprint::SpawnEditorUITab(const FSpawnTabArgs& SpawnTabArgs)
{
	TSharedRef<SDockTab> SpawnedTab = SNew(SDockTab);
	if (UEditorUtilityWidget* Widget = CreateUtilityWidget())
	{
		SpawnedTab->SetContent(MakeShared<SEditorUtilityWidgetHost>(Widget));
	}
	SpawnedTab->SetOnTabClosed(SDockTab::FOnTabClosedCallback::CreateUObject(this, &UEditorUtilityWidgetBlueprint::UpdateRespawnListIfNeeded));
	return SpawnedTab;
}

UEditorUtilityWidget* UEditorUtilityWidgetBlueprint::CreateUtilityWidget()
{
	UClass* WidgetClass = GeneratedClass;
	if (!WidgetClass || !WidgetClass->IsChildOf(UEditorUtilityWidget::StaticClass()))
	{
		UE_LOG(LogEditorUtilityWidget, Warning, TEXT("Editor utility widget blueprint %s has no widget class; its tab is empty."), *GetPathName());
		CreatedUMGWidget = nullptr;
		return nullptr;
	}
	CreatedUMGWidget = NewObject<UEditorUtilityWidget>(GetTransientPackage(), WidgetClass);
	return CreatedUMGWidget;
}

void UEditorUtilityWidgetBlueprint::UpdateRespawnListIfNeeded(TSharedRef<SDockTab> TabBeingClosed)
{
	CreatedUMGWidget = nullptr;
}
