#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Templates/SubclassOf.h"
#include "UserWidget.generated.h"

class UWidgetTree;
class UWorld;

/**
 * A widget Blueprint's base: a user interface made in the designer, shown in a viewport or drawn elsewhere. A widget
 * of a widget Blueprint's class gets its own copy of the Blueprint's widget tree when it is made; its Slate widget
 * shows the tree's root. The stand-in draws nothing: drawn (FWidgetRenderer), a widget fills its area with its
 * ColorAndOpacity.
 */
UCLASS(Abstract, EditInlineNew, BlueprintType, Blueprintable)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	/** The colour and opacity the widget's content is tinted with. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Appearance")
	FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

	/** Shows the widget in the game viewport above those of a lower z-order; the widget then ticks and animates. */
	UFUNCTION(BlueprintCallable, Category = "User Interface|Viewport", meta = (AdvancedDisplay = "ZOrder"))
	void AddToViewport(int32 ZOrder = 0);

	/** Takes the widget out of the viewport; nothing happens when it is not in it. */
	UFUNCTION(BlueprintCallable, Category = "User Interface|Viewport", meta = (DeprecatedFunction, DeprecationMessage = "Use RemoveFromParent instead"))
	void RemoveFromViewport();

	void RemoveFromParent() override;

	UFUNCTION(BlueprintCallable, Category = "Appearance")
	bool IsInViewport() const { return bInViewport; }

	/** The widget of that name in this widget's tree, or null. */
	UFUNCTION(BlueprintCallable, BlueprintCosmetic, Category = "Widget")
	UWidget* GetWidgetFromName(const FName& Name) const;

	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** Gives the widget its class's widget tree; true once it has one (a second call changes nothing). */
	virtual bool Initialize();

	/** The widgets this widget shows, copied from its class's tree when it was made. */
	UPROPERTY(Transient)
	UWidgetTree* WidgetTree = nullptr;

	/** The z-order the widget was last added to the viewport at. */
	STANDIN_TEST_HOOK int32 GetStandInViewportZOrder() const { return ViewportZOrder; }

	/** Makes a widget of the class for the world; null for a class that is not a user widget or cannot be made. */
	static UUserWidget* CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	bool bInitialized = false;
	bool bInViewport = false;
	int32 ViewportZOrder = 0;
};

/** Makes a user widget owned by the world. */
template <typename WidgetT = UUserWidget>
WidgetT* CreateWidget(UWorld* OwningObject, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
{
	return OwningObject ? Cast<WidgetT>(UUserWidget::CreateWidgetInstance(*OwningObject, UserWidgetClass, WidgetName)) : nullptr;
}
