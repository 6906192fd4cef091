#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintAsyncActionBase.generated.h"

/**
 * Base of the objects behind asynchronous Blueprint nodes: a static factory function makes the object, the node binds
 * its output events and then calls Activate, which starts the work. The object lives as long as something references
 * it (the node's graph does while it waits).
 */
UCLASS()
class ENGINE_API UBlueprintAsyncActionBase : public UObject
{
	GENERATED_BODY()

public:
	/** Starts the work; the node calls it once its output events are bound. */
	virtual void Activate();

	/** The action has finished: nothing keeps it alive on its behalf any more. */
	virtual void SetReadyToDestroy();
};
