#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceFactory.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "LiveLinkSourceSettings.generated.h"

/** Which frame a source's subjects give when evaluated. */
UENUM()
enum class ELiveLinkSourceMode : uint8
{
	/** The newest frame received. */
	Latest,
	/** The frame for the engine's time. */
	EngineTime,
	/** The frame for the engine's timecode. */
	Timecode,
};

/** Settings of one source, shown in the LiveLink window; sources may use a class of their own. */
UCLASS()
class LIVELINKINTERFACE_API ULiveLinkSourceSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Settings")
	ELiveLinkSourceMode Mode = ELiveLinkSourceMode::EngineTime;

	/** How the source was reached, as its factory understands it. */
	UPROPERTY(VisibleAnywhere, Category = "Settings")
	FString ConnectionString;

	/** The factory that makes this source again from ConnectionString (when a preset is applied); none for a source without one. */
	UPROPERTY(VisibleAnywhere, Category = "Settings", AdvancedDisplay)
	TSubclassOf<ULiveLinkSourceFactory> Factory;
};
