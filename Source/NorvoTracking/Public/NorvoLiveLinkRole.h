#pragma once

#include "CoreMinimal.h"
#include "Roles/LiveLinkTransformRole.h"
#include "NorvoLiveLinkRole.generated.h"

/** The role of Kynmar subjects: a transform role whose frames are FLiveLinkNorvoFrameData. */
UCLASS(BlueprintType, meta = (DisplayName = "Norvo Role"))
class NORVOTRACKING_API UNorvoLiveLinkRole : public ULiveLinkTransformRole
{
	GENERATED_BODY()

public:
	UScriptStruct* GetStaticDataStruct() const override;
	UScriptStruct* GetFrameDataStruct() const override;
	FText GetDisplayName() const override;
};
