#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "NorvoTestWidgets.generated.h"

/** An overlay widget as a widget Blueprint would make it; drawn, it fills its area with its tint. */
UCLASS()
class NORVOTESTWIDGETS_API UNorvoTestOverlayWidget : public UUserWidget
{
	GENERATED_BODY()
};
