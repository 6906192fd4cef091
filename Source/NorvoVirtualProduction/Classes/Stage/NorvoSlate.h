#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoSlate.generated.h"

class UStaticMeshComponent;
class UTextRenderComponent;

/**
 * A virtual clapper board: shows, live, the engine's timecode and the slate and take number of the Take Recorder
 * panel's take, so the slate the camera sees always matches the recording. Updates every frame, in play, while paused
 * and in editor viewports.
 */
UCLASS(Config = Engine)
class NORVOVIRTUALPRODUCTION_API ANorvoSlate : public AActor
{
	GENERATED_BODY()

public:
	ANorvoSlate();

	/** Shows or hides the board with its three texts. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetVisibility(bool IsVisible);

	void Tick(float DeltaSeconds) override;
	bool ShouldTickIfViewportsOnly() const override { return true; }

	/** The board's timecode text: "01 02 03 04", "01 02 03;04" in drop-frame, "- " before a negative one. */
	static FString TimecodeText(const FTimecode& Timecode);

	UStaticMeshComponent* GetClapperBoard() const { return ClapperBoard; }
	UTextRenderComponent* GetTimecodeTextRender() const { return TimecodeTextRender; }
	UTextRenderComponent* GetSlateTextRender() const { return SlateTextRender; }
	UTextRenderComponent* GetTakeTextRender() const { return TakeTextRender; }

protected:
	UPROPERTY(Instanced)
	UStaticMeshComponent* ClapperBoard = nullptr;

	UPROPERTY(Instanced)
	UTextRenderComponent* TimecodeTextRender = nullptr;

	UPROPERTY(Instanced)
	UTextRenderComponent* SlateTextRender = nullptr;

	UPROPERTY(Instanced)
	UTextRenderComponent* TakeTextRender = nullptr;

private:
	void UpdateSlate();
};
