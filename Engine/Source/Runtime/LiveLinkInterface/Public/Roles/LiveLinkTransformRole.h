#pragma once

#include "CoreMinimal.h"
#include "LiveLinkRole.h"
#include "Roles/LiveLinkTransformTypes.h"
#include "LiveLinkTransformRole.generated.h"

/** The role of a subject that sends one transform per frame. */
UCLASS()
class LIVELINKINTERFACE_API ULiveLinkTransformRole : public ULiveLinkBasicRole
{
	GENERATED_BODY()

public:
	UScriptStruct* GetStaticDataStruct() const override;
	UScriptStruct* GetFrameDataStruct() const override;
	FText GetDisplayName() const override;
};
