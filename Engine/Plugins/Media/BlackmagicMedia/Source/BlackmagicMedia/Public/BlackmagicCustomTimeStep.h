#pragma once

#include "CoreMinimal.h"
#include "GenlockedCustomTimeStep.h"
#include "MediaIOCoreDefinitions.h"
#include "BlackmagicCustomTimeStep.generated.h"

class FStandInCaptureCardTimeStep;

/** Locks the engine's frames to the genlock of a Blackmagic card. */
UCLASS(Blueprintable, EditInlineNew, meta = (DisplayName = "Blackmagic SDI Input", MediaIOCustomLayout = "Blackmagic"))
class BLACKMAGICMEDIA_API UBlackmagicCustomTimeStep : public UGenlockedCustomTimeStep
{
	GENERATED_BODY()

public:
	UBlackmagicCustomTimeStep();
	~UBlackmagicCustomTimeStep() override;

	/** The device, port and video mode the genlock comes from. */
	UPROPERTY(EditAnywhere, Category = "Genlock options", meta = (DisplayName = "Source"))
	FMediaIOConfiguration MediaConfiguration;

	/** Wait until the input's frame was read, not only for the sync pulse. */
	UPROPERTY(EditAnywhere, Category = "Genlock options")
	bool bWaitForFrameToBeReady = false;

	/** Warn when the engine's frame took longer than the card's. */
	UPROPERTY(EditAnywhere, Category = "Genlock options")
	bool bEnableOverrunDetection = false;

	bool Initialize(UEngine* InEngine) override;
	void Shutdown(UEngine* InEngine) override;
	bool UpdateTimeStep(UEngine* InEngine) override;
	ECustomTimeStepSynchronizationState GetSynchronizationState() const override;
	FFrameRate GetFixedFrameRate() const override;
	uint32 GetLastSyncCountDelta() const override;
	bool IsLastSyncDataValid() const override;
	FFrameRate GetSyncRate() const override;
	bool WaitForSync() override;
	void BeginDestroy() override;

private:
	TUniquePtr<FStandInCaptureCardTimeStep> Genlock;
};
