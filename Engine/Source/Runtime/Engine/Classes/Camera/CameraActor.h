#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

class UCameraComponent;

/** A camera placed in a level: a scene root with a camera component under it. */
UCLASS(ClassGroup = Common, Blueprintable)
class ENGINE_API ACameraActor : public AActor
{
	GENERATED_BODY()

public:
	ACameraActor(const FObjectInitializer& ObjectInitializer);

	/** The camera component; subclasses may make it of another class through the initializer ("CameraComponent"). */
	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	UPROPERTY(Category = CameraActor, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	UCameraComponent* CameraComponent = nullptr;

	UPROPERTY(Category = CameraActor, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	USceneComponent* SceneComponent = nullptr;
};
