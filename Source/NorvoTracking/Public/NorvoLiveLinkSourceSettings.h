#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceSettings.h"
#include "NorvoLiveLinkSourceSettings.generated.h"

/** Settings of a Norvo LiveLink source: the class marks a source as one of the tracking module's. */
UCLASS()
class NORVOTRACKING_API UNorvoLiveLinkSourceSettings : public ULiveLinkSourceSettings
{
	GENERATED_BODY()
};

/** Settings of a Norvo source that receives Kynmar frames over UDP. */
UCLASS()
class NORVOTRACKING_API UNorvoLiveLinkUDPSourceSettings : public UNorvoLiveLinkSourceSettings
{
	GENERATED_BODY()

public:
	/** The address of this machine that the Kynmars send their frames to. */
	UPROPERTY(EditAnywhere, Category = "Norvo")
	FString IpAddress = TEXT("0.0.0.0");
};
