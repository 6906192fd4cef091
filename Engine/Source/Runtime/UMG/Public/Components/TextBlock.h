/*
 * Keeps its text in Text and shows it through an STextBlock built from it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "TextBlock.generated.h"

/** A line of text. */
UCLASS()
class UMG_API UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Widget")
	FText GetText() const { return Text; }

	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetText(FText InText);

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	/* Text set before the first build is what RebuildWidget shows. */
	UPROPERTY(EditAnywhere, Category = Content)
	FText Text;
};
