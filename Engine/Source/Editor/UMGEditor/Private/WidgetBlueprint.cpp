#include "WidgetBlueprint.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogUMGEditor, Log, All);

UWidgetBlueprint::UWidgetBlueprint()
{
	ParentClass = UUserWidget::StaticClass();
}

UClass* UWidgetBlueprint::GetBlueprintClass() const
{
	return UWidgetBlueprintGeneratedClass::StaticClass();
}

void UWidgetBlueprint::PostLoad()
{
	UClass* Parent = ParentClass.Get();
	if (Parent && !Parent->IsChildOf(UUserWidget::StaticClass()))
	{
		// A widget Blueprint's class is a user widget: any other parent makes no class the widget code can show.
		UE_LOG(LogUMGEditor, Error, TEXT("Widget Blueprint %s derives from %s, which is not a user widget; its class is not made."), *GetPathName(), *Parent->GetPathName());
		return;
	}
	Super::PostLoad();
	UWidgetBlueprintGeneratedClass* WidgetClass = Cast<UWidgetBlueprintGeneratedClass>(GeneratedClass);
	if (WidgetClass && WidgetTree && !WidgetClass->GetWidgetTreeArchetype())
	{
		WidgetClass->SetWidgetTreeArchetype(DuplicateObject<UWidgetTree>(WidgetTree, WidgetClass, TEXT("WidgetTree")));
	}
}

IMPLEMENT_MODULE(FDefaultModuleImpl, UMGEditor);
