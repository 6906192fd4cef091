#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Widgets/SWidget.h"
#include "Widget.generated.h"

class UPanelSlot;
class UPanelWidget;

/** An element of a user interface made in the editor's designer; it builds the Slate widget that shows it. */
UCLASS(Abstract, BlueprintType)
class UMG_API UWidget : public UObject
{
	GENERATED_BODY()

public:
	/** The Slate widget of this element, built on first use. */
	TSharedRef<SWidget> TakeWidget();
	/** The Slate widget if it was built. */
	TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget; }

	/** Takes the element off whatever shows it. */
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void RemoveFromParent() {}

	/** Lets go of the Slate widget (and, with bReleaseChildren, those of the widgets it holds); the next use rebuilds it. */
	virtual void ReleaseSlateResources(bool bReleaseChildren);

	/** The widget's layout must be computed again, and whether it is volatile asked again. */
	UFUNCTION(BlueprintCallable, Category = "Widget")
	void InvalidateLayoutAndVolatility();

	/** Computes the widget's desired size now rather than at the next frame. */
	UFUNCTION(BlueprintCallable, Category = "Widget")
	void ForceLayoutPrepass();

	/** The panel holding this widget; null for a root or a widget in no panel. */
	UFUNCTION(BlueprintCallable, Category = "Widget")
	UPanelWidget* GetParent() const;

	/** Where this widget sits in its panel; null outside a panel. */
	UPROPERTY()
	UPanelSlot* Slot = nullptr;

protected:
	virtual TSharedRef<SWidget> RebuildWidget();

private:
	TSharedPtr<SWidget> MyWidget;
	/** Set while RebuildWidget runs: a widget that holds itself (a tree read from a bad file) shows nothing there. */
	bool bBuildingWidget = false;
};
