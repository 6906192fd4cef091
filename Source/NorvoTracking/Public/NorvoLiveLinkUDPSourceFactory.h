#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceFactory.h"
#include "NorvoLiveLinkUDPSourceFactory.generated.h"

/** Makes the Norvo UDP source of Kynmar frames, so a LiveLink preset that holds one brings it back. */
UCLASS()
class NORVOTRACKING_API UNorvoLiveLinkUDPSourceFactory : public ULiveLinkSourceFactory
{
	GENERATED_BODY()

public:
	FText GetSourceDisplayName() const override;
	FText GetSourceTooltip() const override;
	EMenuType GetMenuType() const override { return EMenuType::MenuEntry; }
	TSharedPtr<ILiveLinkSource> CreateSource(const FString& ConnectionString) const override;
};
