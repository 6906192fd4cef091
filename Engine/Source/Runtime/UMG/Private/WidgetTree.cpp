/*
 * Every widget reachable from the root is visited breadth-first, each one only once, even when the
 * tree names it twice or loops back. Finding a widget by name and listing all widgets are both
 * built on that single walk.
 */
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	UWidget* Found = nullptr;
	ForEachWidget([&Found, Name](UWidget* Widget)
	{
		// The first match in visiting order wins; later widgets of the same name are ignored.
		if (!Found && Widget->GetFName() == Name)
		{
			Found = Widget;
		}
	});
	return Found;
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	// Widgets are appended, so whatever Widgets already held stays at its front.
	ForEachWidget([&Widgets](UWidget* Widget) { Widgets.Add(Widget); });
}

void UWidgetTree::ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const
{
	// A tree read from a file may name a widget twice: each is visited once.
	TArray<UWidget*> Visited;
	// Taking from the front makes this a queue: the root comes first, then its children in slot
	// order, then theirs.
	TArray<UWidget*> Pending;
	if (RootWidget)
	{
		Pending.Add(RootWidget);
	}
	while (Pending.Num() > 0)
	{
		UWidget* Widget = Pending[0];
		Pending.RemoveAt(0);
		// The visited check stops both duplicates and cycles; null entries are skipped.
		if (!Widget || Visited.Contains(Widget))
		{
			continue;
		}
		Visited.Add(Widget);
		Predicate(Widget);
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			Pending.Append(Panel->GetAllChildren());
		}
	}
}
