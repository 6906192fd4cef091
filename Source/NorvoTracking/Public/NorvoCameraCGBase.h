#pragma once

#include "CoreMinimal.h"
#include "CineCameraActor.h"
#include "NorvoCameraCGBase.generated.h"

class UNorvoLiveLinkComponentController;

/** A cine camera tracked by a Kynmar: its LiveLink controller follows the Kynmar's subject. */
UCLASS()
class NORVOTRACKING_API ANorvoCameraCGBase : public ACineCameraActor
{
	GENERATED_BODY()

public:
	ANorvoCameraCGBase(const FObjectInitializer& ObjectInitializer);

	void Tick(float DeltaSeconds) override;

	/** The camera's tracked transform: that of the latest tracking frame, identity without one. */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FTransform GetCameraTranform() const;

	UNorvoLiveLinkComponentController* GetNorvoLiveLink() const { return NorvoLiveLink; }

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UNorvoLiveLinkComponentController* NorvoLiveLink = nullptr;
};
