#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TakePreset.generated.h"

class ULevelSequence;

/**
 * A take set up ahead: a level sequence holding the take's sources and metadata as metadata objects. The Take
 * Recorder panel records from a copy of it.
 */
UCLASS(BlueprintType)
class TAKESCORE_API UTakePreset : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Take Preset")
	ULevelSequence* GetLevelSequence() const { return LevelSequence; }

	/** The preset's level sequence, made when it has none. */
	UFUNCTION(BlueprintCallable, Category = "Take Preset")
	ULevelSequence* GetOrCreateLevelSequence();

	/** Replaces the preset's level sequence with a new, empty one. */
	UFUNCTION(BlueprintCallable, Category = "Take Preset")
	void CreateLevelSequence();

	/** The preset takes a copy of the template's level sequence (sources and metadata included). */
	void CopyFrom(UTakePreset* TemplatePreset);
	void CopyFrom(ULevelSequence* TemplateLevelSequence);

	/** A transient preset copied from TemplatePreset (empty without one). */
	static UTakePreset* AllocateTransientPreset(UTakePreset* TemplatePreset);

	FDelegateHandle AddOnLevelSequenceChanged(const FSimpleDelegate& InHandler) { return OnLevelSequenceChangedEvent.Add(InHandler); }
	void RemoveOnLevelSequenceChanged(FDelegateHandle Handle) { OnLevelSequenceChangedEvent.Remove(Handle); }

private:
	UPROPERTY(Instanced)
	ULevelSequence* LevelSequence = nullptr;

	FSimpleMulticastDelegate OnLevelSequenceChangedEvent;
};
