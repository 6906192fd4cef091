#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "UObject/WeakObjectPtr.h"

/** A widget drawn into the overlay: its draw size and its top-left place on the render target, in pixels. */
struct FNorvoUMGWidgetData
{
	FVector2D Size = FVector2D(0.f, 0.f);
	FVector2D Position = FVector2D(0.f, 0.f);
	/** Weak: the widget belongs to whoever made it, and one destroyed elsewhere is skipped. */
	TWeakObjectPtr<UUserWidget> Widget;
};
