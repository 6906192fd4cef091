#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "NorvoAsyncAddKynmar.generated.h"

class UNorvoKynmar;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnKynmarAdded, UNorvoKynmar*, Kynmar, bool, Success, FString, ErrorMessage);

/**
 * The asynchronous node that adds one Kynmar by network address. The device is asked on a worker thread, as it may
 * take a second to answer; the outcome comes back on the game thread.
 */
UCLASS(ClassGroup = Norvo)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoAsyncAddKynmar : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	/** Raised once, on the game thread, with the new device or the reason it was not added. */
	UPROPERTY(BlueprintAssignable)
	FOnKynmarAdded Completed;

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject", ToolTip = "Add a Kynmar manually"))
	static UNorvoAsyncAddKynmar* AsyncAddKynmar(UObject* WorldContextObject, FString IpAddress);

	virtual void Activate() override;

private:
	/** The game-thread end of the worker's attempt. */
	void FinishAdding(UNorvoKynmar* Kynmar, bool bSuccess, const FString& Error);

	/** Held weakly: nothing here keeps the caller alive, and a caller that went gets no event. */
	TWeakObjectPtr<UObject> WorldContextObject;
	FString IpAddress;
};
