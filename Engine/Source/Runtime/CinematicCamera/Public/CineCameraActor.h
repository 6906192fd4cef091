#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraActor.h"
#include "CineCameraActor.generated.h"

class UCineCameraComponent;

/** A camera actor whose camera component is a UCineCameraComponent. */
UCLASS(ClassGroup = Common, Blueprintable)
class CINEMATICCAMERA_API ACineCameraActor : public ACameraActor
{
	GENERATED_BODY()

public:
	ACineCameraActor(const FObjectInitializer& ObjectInitializer);

	UFUNCTION(BlueprintCallable, Category = "Camera")
	UCineCameraComponent* GetCineCameraComponent() const;
};
