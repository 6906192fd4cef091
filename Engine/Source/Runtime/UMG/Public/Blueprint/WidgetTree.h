#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "WidgetTree.generated.h"

class UWidget;

/** The widgets of a user widget, made in the designer: they live inside the tree, the root holds the others. */
UCLASS()
class UMG_API UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	/** The widget of that name in this tree, or null. */
	UWidget* FindWidget(const FName& Name) const;
	template <typename WidgetT>
	WidgetT* FindWidget(const FName& Name) const
	{
		return Cast<WidgetT>(FindWidget(Name));
	}

	/** Every widget reachable from the root, parents before their children. */
	void GetAllWidgets(TArray<UWidget*>& Widgets) const;
	void ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const;

	UPROPERTY()
	UWidget* RootWidget = nullptr;
};
