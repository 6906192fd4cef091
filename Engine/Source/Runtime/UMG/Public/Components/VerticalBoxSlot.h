#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "VerticalBoxSlot.generated.h"

/** A child's place in a vertical box. */
UCLASS()
class UMG_API UVerticalBoxSlot : public UPanelSlot
{
	GENERATED_BODY()
};
