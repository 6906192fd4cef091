#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "NorvoViewportWidget.generated.h"

class SEditorViewport;

/**
 * A user widget that keeps hold of the Fill output's viewport widget, fetched from the VP editor subsystem each time
 * it is built or refreshed. It shows the text "No Preview".
 */
UCLASS(Blueprintable, BlueprintType, ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoViewportWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	/** Fetches the Fill output's viewport widget again and rebuilds. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void Refresh();

	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** The Fill output's viewport widget as last fetched; empty when none was open. */
	TSharedPtr<SEditorViewport> GetViewportWidget() const { return ViewportWidget; }

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	TSharedPtr<SEditorViewport> ViewportWidget;
};
