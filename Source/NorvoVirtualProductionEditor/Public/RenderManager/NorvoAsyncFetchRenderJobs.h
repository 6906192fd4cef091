#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "RenderManager/NorvoRenderJobData.h"
#include "NorvoAsyncFetchRenderJobs.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnReceivedJobs, bool, Success, const TArray<FNorvoRenderJobData>&, Jobs, FString, ErrorMessage);

/** The asynchronous node that fetches the render manager's job list (the first six jobs). */
UCLASS(ClassGroup = Norvo)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoAsyncFetchRenderJobs : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	UNorvoAsyncFetchRenderJobs();

	/** Raised once with the outcome of the fetch. */
	UPROPERTY(BlueprintAssignable)
	FOnReceivedJobs Completed;

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (BlueprintInternalUseOnly = "true", ToolTip = "Fetch data about render jobs asynchronously."))
	static UNorvoAsyncFetchRenderJobs* FetchRenderJobs();

	virtual void Activate() override;

private:
	/** Raises Completed while this action exists; a result for an action that is gone is dropped. */
	FNorvoRenderJobsCallback ResultCallback;
};
