/*
 * A user widget is made in a world and then initialized once. If its class comes from a widget
 * Blueprint, initializing gives it its own copy of that class's widget tree. Its Slate widget is
 * an SObjectWidget that weakly refers back to it and shows the root widget's Slate widget. Being
 * in the viewport is kept only as a flag and a z-order.
 */
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Widget.h"
#include "Engine/World.h"
#include "Slate/SObjectWidget.h"

DEFINE_LOG_CATEGORY_STATIC(LogUMG, Log, All);

UUserWidget* UUserWidget::CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UClass* Class = UserWidgetClass.Get();
	// A null class, a class outside UUserWidget or an abstract class is logged and yields null.
	if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, TEXT("CreateWidget: %s is not a user widget class that can be made."), *GetNameSafe(Class));
		return nullptr;
	}
	// The world is the outer, so the widget belongs to the world it was made for.
	UUserWidget* Widget = NewObject<UUserWidget>(&World, Class, WidgetName, RF_Transactional);
	if (Widget)
	{
		Widget->Initialize();
	}
	return Widget;
}

bool UUserWidget::Initialize()
{
	// The guard makes any later call return true without copying the tree again.
	if (!bInitialized)
	{
		bInitialized = true;
		// A native class that no widget Blueprint made leaves WidgetTree null, so the widget shows
		// nothing and finds no names.
		if (const UWidgetBlueprintGeneratedClass* WidgetClass = Cast<UWidgetBlueprintGeneratedClass>(GetClass()))
		{
			WidgetClass->InitializeWidget(this);
		}
	}
	return bInitialized;
}

void UUserWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (bReleaseChildren && WidgetTree)
	{
		// The same flag is passed down, but ForEachWidget already reaches every nested widget, so
		// each one releases only its own Slate widget.
		WidgetTree->ForEachWidget([bReleaseChildren](UWidget* Widget) { Widget->ReleaseSlateResources(bReleaseChildren); });
	}
}

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const
{
	return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr;
}

void UWidgetBlueprintGeneratedClass::SetWidgetTreeArchetype(UWidgetTree* InWidgetTree)
{
	WidgetTree = InWidgetTree;
}

void UWidgetBlueprintGeneratedClass::InitializeWidget(UUserWidget* UserWidget) const
{
	if (UserWidget && WidgetTree)
	{
		// The copy is made with the user widget as its outer, so editing one instance's widgets
		// never changes the archetype or any other instance.
		UserWidget->WidgetTree = DuplicateObject<UWidgetTree>(WidgetTree, UserWidget, TEXT("WidgetTree"));
	}
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	// A second add is refused, so the first call's z-order stays.
	if (bInViewport)
	{
		UE_LOG(LogUMG, Warning, TEXT("The widget '%s' was already added to the screen."), *GetName());
		return;
	}
	// The Slate widget is built before the flag is set.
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
	// Only the flag is cleared; the z-order and the built Slate widget stay.
	bInViewport = false;
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
	TSharedRef<SObjectWidget> Shown = MakeShared<SObjectWidget>(this);
	// With no tree or no root, the SObjectWidget is returned with no content set.
	if (WidgetTree && WidgetTree->RootWidget)
	{
		Shown->SetContent(WidgetTree->RootWidget->TakeWidget());
	}
	return Shown;
}

SObjectWidget::SObjectWidget(UUserWidget* InWidgetObject)
	: WidgetObject(InWidgetObject)
{
}

UUserWidget* SObjectWidget::GetWidgetObject() const
{
	// The pointer is weak, so this is null once the user widget has been destroyed.
	return WidgetObject.Get();
}

void SObjectWidget::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
}
