#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "LiveLinkSubjectSettings.generated.h"

class ULiveLinkRole;

/** Settings of one subject, shown in the LiveLink window; sources may create subjects with a class of their own. */
UCLASS()
class LIVELINKINTERFACE_API ULiveLinkSubjectSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	TSubclassOf<ULiveLinkRole> Role;

	UPROPERTY(EditAnywhere, Category = "LiveLink")
	bool bRebroadcastSubject = false;
};
