#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "VerticalBox.generated.h"

/** Its children one above the other, in slot order. */
UCLASS()
class UMG_API UVerticalBox : public UPanelWidget
{
	GENERATED_BODY()

protected:
	UClass* GetSlotClass() const override;
	TSharedRef<SWidget> RebuildWidget() override;
};
