#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "NorvoKynmarList.generated.h"

/**
 * The Kynmars panel's device list: when the panel opens it discovers the Kynmars of the network (as the panel's
 * Discover button would), and it lists every Kynmar the runtime module knows, by address and LiveLink subject.
 */
UCLASS(ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoKynmarList : public UWidget
{
	GENERATED_BODY()

public:
	/** The list's text: one line per Kynmar, or what the discovery is doing. */
	FText GetListText() const;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	UFUNCTION()
	void OnDiscoveryCompleted(bool Success, FString ErrorMessage);

	bool bDiscoveryStarted = false;
	bool bDiscovering = false;
	FString DiscoveryError;
};
