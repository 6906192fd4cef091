#pragma once

#include "CoreMinimal.h"
#include "RenderManager/NorvoRenderJobData.h"
#include "UObject/Object.h"
#include "NorvoRenderJobsTestListener.generated.h"

class UNorvoAsyncFetchRenderJobs;

/** What one Completed event of a job-list node carried. */
struct NORVORENDERJOBSTESTLISTENER_API FNorvoHeardJobs
{
	bool bSuccess = false;
	TArray<FNorvoRenderJobData> Jobs;
	FString ErrorMessage;
};

/** Binds to a job-list node's Completed as a Blueprint graph does, and keeps every event it hears. */
UCLASS()
class NORVORENDERJOBSTESTLISTENER_API UNorvoRenderJobsTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvoAsyncFetchRenderJobs* Action);

	TArray<FNorvoHeardJobs> Heard;

	UFUNCTION()
	void HandleCompleted(bool Success, const TArray<FNorvoRenderJobData>& Jobs, FString ErrorMessage);
};
