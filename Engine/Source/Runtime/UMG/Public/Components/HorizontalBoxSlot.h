#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "HorizontalBoxSlot.generated.h"

/** A child's place in a horizontal box. */
UCLASS()
class UMG_API UHorizontalBoxSlot : public UPanelSlot
{
	GENERATED_BODY()
};
