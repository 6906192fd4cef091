#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PanelSlot.generated.h"

class UPanelWidget;
class UWidget;

/** Where a widget sits in its panel: the panel, the widget, and (in subclasses) how the panel lays it out. */
UCLASS()
class UMG_API UPanelSlot : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	UPanelWidget* Parent = nullptr;

	UPROPERTY()
	UWidget* Content = nullptr;
};
