#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "LevelScriptActor.generated.h"

/**
 * The actor that runs a level's script (its level Blueprint). The console command "ce <Event> [args]" calls the
 * event on the script actor of every level of the world.
 */
UCLASS(notplaceable)
class ENGINE_API ALevelScriptActor : public AActor
{
	GENERATED_BODY()

public:
	/** Calls the script's event of that name (a function without parameters); false when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Miscellaneous", meta = (BlueprintInternalUseOnly = "true"))
	virtual bool RemoteEvent(FName EventName);
};
