/*
 * A latent action that asks the render-manager client for the job list and broadcasts Completed
 * with the result. The callback holds only a weak pointer, so a reply that arrives after the
 * action was collected is dropped.
 */
#include "RenderManager/NorvoAsyncFetchRenderJobs.h"

#include "RenderManager/NorvoRenderManager.h"
#include "UObject/Package.h"

UNorvoAsyncFetchRenderJobs::UNorvoAsyncFetchRenderJobs()
{
	TWeakObjectPtr<UNorvoAsyncFetchRenderJobs> WeakThis(this);
	ResultCallback = [WeakThis](bool bSuccess, const TArray<FNorvoRenderJobData>& Jobs, const FString& ErrorMessage)
	{
		if (UNorvoAsyncFetchRenderJobs* Action = WeakThis.Get())
		{
			Action->Completed.Broadcast(bSuccess, Jobs, ErrorMessage);
		}
	};
}

UNorvoAsyncFetchRenderJobs* UNorvoAsyncFetchRenderJobs::FetchRenderJobs()
{
	return NewObject<UNorvoAsyncFetchRenderJobs>(GetTransientPackage());
}

void UNorvoAsyncFetchRenderJobs::Activate()
{
	UNorvoRenderManager* Manager = UNorvoRenderManager::Get();
	// Without a client or a callback, Activate returns and Completed is never broadcast.
	if (!Manager || !ResultCallback)
	{
		return;
	}
	Manager->RequestRenderJobs(ResultCallback);
}
