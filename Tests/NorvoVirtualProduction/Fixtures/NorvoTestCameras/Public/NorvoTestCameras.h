#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "NorvoTestCameras.generated.h"

class UNorvoLiveLinkComponentController;

/** A tracked camera of the tracking module that is also a camera of the plugin. */
UCLASS()
class NORVOTESTCAMERAS_API ANorvoTestTrackedCamera : public ANorvoCameraCGBase, public INorvoCameraInterface
{
	GENERATED_BODY()

public:
	ANorvoTestTrackedCamera(const FObjectInitializer& ObjectInitializer);
};

/** A camera of the plugin with a LiveLink component, of no kind that the manager hands subjects to. */
UCLASS()
class NORVOTESTCAMERAS_API ANorvoTestOtherCamera : public AActor, public INorvoCameraInterface
{
	GENERATED_BODY()

public:
	ANorvoTestOtherCamera();

	UPROPERTY()
	UNorvoLiveLinkComponentController* LiveLink = nullptr;
};

/** An actor with a LiveLink component that is not a camera of the plugin. */
UCLASS()
class NORVOTESTCAMERAS_API ANorvoTestNotACamera : public AActor
{
	GENERATED_BODY()

public:
	ANorvoTestNotACamera();

	UPROPERTY()
	UNorvoLiveLinkComponentController* LiveLink = nullptr;
};
