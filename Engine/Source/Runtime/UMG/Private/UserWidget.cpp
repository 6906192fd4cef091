#include "Blueprint/UserWidget.h"
#include "Engine/World.h"
#include "Slate/SObjectWidget.h"

DEFINE_LOG_CATEGORY_STATIC(LogUMG, Log, All);

UUserWidget* UUserWidget::CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UClass* Class = UserWidgetClass.Get();
	if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, TEXT("CreateWidget: %s is not a user widget class that can be made."), *GetNameSafe(Class));
		return nullptr;
	}
	return NewObject<UUserWidget>(&World, Class, WidgetName, RF_Transactional);
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	if (bInViewport)
	{
		UE_LOG(LogUMG, Warning, TEXT("The widget '%s' was already added to the screen."), *GetName());
		return;
	}
	TakeWidget();
	bInViewport = true;
	ViewportZOrder = ZOrder;
}

void UUserWidget::RemoveFromViewport()
{
	RemoveFromParent();
}

void UUserWidget::RemoveFromParent()
{
	bInViewport = false;
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
	return MakeShared<SObjectWidget>(this);
}

SObjectWidget::SObjectWidget(UUserWidget* InWidgetObject)
	: WidgetObject(InWidgetObject)
{
}

UUserWidget* SObjectWidget::GetWidgetObject() const
{
	return WidgetObject.Get();
}
