/*
 * Listen binds HandleCompleted to a job-list node's Completed event. Each call then copies the
 * success flag, the jobs and the error message into one FNorvoHeardJobs, appended to Heard in
 * arrival order.
 */
#include "NorvoRenderJobsTestListener.h"

#include "RenderManager/NorvoAsyncFetchRenderJobs.h"

void UNorvoRenderJobsTestListener::Listen(UNorvoAsyncFetchRenderJobs* Action)
{
	Action->Completed.AddDynamic(this, &UNorvoRenderJobsTestListener::HandleCompleted);
}

void UNorvoRenderJobsTestListener::HandleCompleted(bool Success, const TArray<FNorvoRenderJobData>& Jobs, FString ErrorMessage)
{
	FNorvoHeardJobs Event;
	Event.bSuccess = Success;
	Event.Jobs = Jobs;
	Event.ErrorMessage = ErrorMessage;
	Heard.Add(Event);
}
