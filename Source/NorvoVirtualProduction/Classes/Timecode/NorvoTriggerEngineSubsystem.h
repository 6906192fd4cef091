#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "Tickable.h"
#include "Timecode/NorvoTriggersInterface.h"
#include "NorvoTriggerEngineSubsystem.generated.h"

/**
 * Fires named cues at timecodes: every frame, each active trigger whose timecode equals the engine's timecode less
 * the offset is sent to the listener. Triggers stay until cleared, so a trigger fires again whenever its timecode
 * comes round again.
 */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoTriggerEngineSubsystem : public UEngineSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	/** The subsystem of the running engine; null without an engine. */
	static UNorvoTriggerEngineSubsystem* Get();

	/** Adds a trigger; an InDelegate that implements the triggers interface becomes the listener of every trigger. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void CreateTimecodeTrigger(const FString& Key, const FTimecode& Timecode, UObject* InDelegate);

	/** Removes every trigger; the listener and the offset stay. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void ClearTimecodeTriggers();

	/** The offset that will be subtracted from all future triggers */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "The offset that will be subtracted from all future triggers"))
	void SetTimecodeOffset(const FTimecode& InTimecodeOffset);

	const TArray<FTimecodeTrigger>& GetTriggers() const { return Triggers; }

	// USubsystem
	virtual void Initialize(FSubsystemCollectionBase& Collection) override {}
	virtual void Deinitialize() override {}

	// FTickableGameObject
	virtual void Tick(float DeltaTime) override;
	virtual ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	virtual bool IsTickableInEditor() const override { return true; }
	virtual bool IsTickableWhenPaused() const override { return false; }
	virtual TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(UNorvoTriggerEngineSubsystem, STATGROUP_Tickables); }

private:
	TArray<FTimecodeTrigger> Triggers;
	TWeakObjectPtr<UObject> Listener;
	FTimecode TimecodeOffset;
};
