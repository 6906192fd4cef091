#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "BlueprintAsyncActionBase.generated.h"

class UGameInstance;

/**
 * Base of the objects behind asynchronous Blueprint nodes: a static factory function makes the object, the node binds
 * its output events and then calls Activate, which starts the work. The object lives as long as something references
 * it (the node's graph does while it waits), or, once registered with a game instance, until SetReadyToDestroy.
 */
UCLASS()
class ENGINE_API UBlueprintAsyncActionBase : public UObject
{
	GENERATED_BODY()

public:
	UBlueprintAsyncActionBase();

	/** Starts the work; the node calls it once its output events are bound. */
	virtual void Activate();

	/**
	 * Keeps this action alive through the game instance of the context's world until SetReadyToDestroy, so it works
	 * on when the calling Blueprint goes. Nothing happens when that world has no game instance (an editor world).
	 */
	virtual void RegisterWithGameInstance(const UObject* WorldContextObject);
	virtual void RegisterWithGameInstance(UGameInstance* GameInstance);

	/** The action has finished: nothing keeps it alive on its behalf any more. */
	virtual void SetReadyToDestroy();

protected:
	TWeakObjectPtr<UGameInstance> RegisteredWithGameInstance;
};
