/*
 * Declares the Blueprint-implemented events a timecode manager listener receives: a change of
 * master source index, a new synchronizer state, and the rebuilt list of source records. Being
 * BlueprintImplementableEvents, they have no C++ body; a Blueprint class implementing the
 * interface supplies them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Timecode/NorvoTimecodeTypes.h"
#include "UObject/Interface.h"
#include "NorvoTimecodeManagerInterface.generated.h"

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoTimecodeManagerInterface : public UInterface
{
	GENERATED_BODY()
};

/** The Timecode Manager panel's side of the timecode manager. */
class NORVOVIRTUALPRODUCTION_API INorvoTimecodeManagerInterface
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void MasterSynchronizationSourceIndexChanged(int32 OldMasterSourceIndex, int32 NewMasterSourceIndex);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void SynchronizationEvent(ENorvoTimecodeSynchronizationState Event);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void SynchronizerSourcesChanged(const TArray<FNorvoSynchronizationSourceData>& SynchronizationSourcesData);
};
