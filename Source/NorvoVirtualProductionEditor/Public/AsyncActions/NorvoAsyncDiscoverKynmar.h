#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "NorvoAsyncDiscoverKynmar.generated.h"

class UNorvoKynmar;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnKynmarsDiscovered, bool, Success, FString, ErrorMessage);

/**
 * The asynchronous node that discovers the Kynmar devices on the network and hands those not added by address to
 * the runtime's discovered list. The editor keeps the action alive until it is done, across level changes, and
 * abandons the discovery when the engine exits.
 */
UCLASS(ClassGroup = Norvo)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoAsyncDiscoverKynmar : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	/** Raised once, on the game thread, when the discovery finished or failed. */
	UPROPERTY(BlueprintAssignable)
	FOnKynmarsDiscovered Completed;

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject", ToolTip = "Load a list of Kynmars asynchronously."))
	static UNorvoAsyncDiscoverKynmar* AsyncDiscoverKynmars(UObject* WorldContextObject);

	virtual void Activate() override;
	virtual void SetReadyToDestroy() override;

	/** Abandons a running discovery without an event; the editor calls it when the engine is about to exit. */
	void CancelOnEngineExit();

private:
	/** The game-thread end of the discovery. */
	void FinishDiscovery(bool bSuccess, const FString& Message);
	/** The devices the library knows that were not added by address, each in a new wrapper. */
	TArray<UNorvoKynmar*> CollectDiscoveredKynmars() const;

	/** Held weakly: a caller (a widget) that goes away while the discovery runs gets no event. */
	UPROPERTY()
	TWeakObjectPtr<UObject> WorldContextObject;

	bool bDiscovering = false;
	bool bReadyToDestroy = false;
};
