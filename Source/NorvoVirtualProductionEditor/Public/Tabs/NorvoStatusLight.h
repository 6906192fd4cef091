#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "NorvoStatusLight.generated.h"

struct FNorvoStatus;

/** The four status lights of the Norvo manager. */
UENUM(BlueprintType)
enum class ENorvoStatusLight : uint8
{
	Tracking = 0,
	Lens = 1,
	Video = 2,
	Sync = 3,
};

/**
 * One of the Norvo manager's status lights, for the plugin's panels: a line of text in the light's colour, its name
 * and, when the light is not green, the reason. It reads the manager each time it is drawn.
 */
UCLASS(ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoStatusLight : public UWidget
{
	GENERATED_BODY()

public:
	/** Which of the manager's lights this shows. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	ENorvoStatusLight Light = ENorvoStatusLight::Tracking;

	/** The light's name in the panel. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FText Label;

	/** The light's colour now; red while there is no manager. */
	FLinearColor GetLightColour() const;
	/** The label, then the light's message when it has one. */
	FText GetLightText() const;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	/** The manager's light this widget shows; null without a manager. */
	const FNorvoStatus* FindStatus() const;
};
