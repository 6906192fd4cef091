#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "PanelWidget.generated.h"

class UPanelSlot;

/** A widget that holds others, each in a slot of the panel's own slot class. */
UCLASS(Abstract)
class UMG_API UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	int32 GetChildrenCount() const { return Slots.Num(); }

	/** The child in the slot at Index; null past the end. */
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	UWidget* GetChildAt(int32 Index) const;

	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	TArray<UWidget*> GetAllChildren() const;

	/** Puts Content in a new slot at the end; the slot, or null for no content or a widget already in a panel. */
	UFUNCTION(BlueprintCallable, Category = "Widget|Panel")
	UPanelSlot* AddChild(UWidget* Content);

	const TArray<UPanelSlot*>& GetSlots() const { return Slots; }

protected:
	/** The slot class this panel lays its children out with. */
	virtual UClass* GetSlotClass() const;

	UPROPERTY()
	TArray<UPanelSlot*> Slots;
};
