#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSubjectSettings.h"
#include "NorvoLiveLinkSubjectSettings.generated.h"

/** Settings of a Kynmar subject: which device feeds it and the name of its current tracking status. */
UCLASS()
class NORVOTRACKING_API UNorvoLiveLinkSubjectSettings : public ULiveLinkSubjectSettings
{
	GENERATED_BODY()

public:
	/** Hardware id of the Kynmar that feeds this subject; "Unknown" when no device is assigned. */
	UPROPERTY(EditAnywhere, Category = "Norvo")
	FString HardwareId = TEXT("Unknown");

	/**
	 * Address of the Kynmar of HardwareId: the subject's frames are taken from this address only, since any sender
	 * can write a hardware id into a frame. The engine keeps it as its device list knows the device (the address the
	 * device was discovered or added at); a preset may name it. Empty while no such device is known: the frames of
	 * HardwareId are then taken from the first address that sends one, and from that address only.
	 */
	UPROPERTY(VisibleAnywhere, Category = "Norvo")
	FString DeviceAddress;

	/** Name of the subject's current ENorvoTrackingStatus value; NoData until a frame arrives. */
	UPROPERTY(VisibleAnywhere, Category = "Norvo")
	FString TrackingStatus = TEXT("NoData");
};

/** Settings of a Kynmar subject received over UDP: the port its frames arrive on. */
UCLASS()
class NORVOTRACKING_API UNorvoUDPSubjectSettings : public UNorvoLiveLinkSubjectSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Norvo", meta = (ClampMin = "1", ClampMax = "65535"))
	int32 Port = 6301;
};
