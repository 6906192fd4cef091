#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Widgets/SWidget.h"
#include "Widget.generated.h"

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

protected:
	virtual TSharedRef<SWidget> RebuildWidget();

private:
	TSharedPtr<SWidget> MyWidget;
};
