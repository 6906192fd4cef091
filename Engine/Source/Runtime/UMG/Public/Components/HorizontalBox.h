#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "HorizontalBox.generated.h"

/** Its children side by side, in slot order. */
UCLASS()
class UMG_API UHorizontalBox : public UPanelWidget
{
	GENERATED_BODY()

protected:
	UClass* GetSlotClass() const override;
	TSharedRef<SWidget> RebuildWidget() override;
};
