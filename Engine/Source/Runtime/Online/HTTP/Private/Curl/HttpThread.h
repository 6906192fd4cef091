#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "HAL/Runnable.h"
#include "Interfaces/IHttpRequest.h"
#include <atomic>
#include <curl/curl.h>
#include <map>

class FCurlHttpRequest;
class FRunnableThread;

/**
 * The thread that runs every request's transfer through one curl multi handle. Requests come in and cancels are asked
 * for from any thread; ended requests wait in a list the game thread takes (TakeCompleted).
 */
class FHttpThread : public FRunnable
{
public:
	explicit FHttpThread(int32 MaxConnectionsPerServer);
	~FHttpThread() override;

	/** Starts the thread; false when it could not be made. */
	bool Start();

	void AddRequest(const FHttpRequestRef& Request);
	void CancelRequest(const FHttpRequestRef& Request);
	/** The requests that ended since the last call, in the order they ended. */
	TArray<FHttpRequestRef> TakeCompleted();

	uint32 Run() override;
	void Stop() override;

private:
	void StartNewRequests();
	void CancelRequests();
	void CollectFinished();
	void Complete(CURL* Handle, CURLcode Result);

	CURLM* Multi = nullptr;
	FRunnableThread* Thread = nullptr;
	std::atomic<bool> bStopping {false};

	FCriticalSection QueueLock;
	TArray<FHttpRequestRef> ToAdd;
	TArray<FHttpRequestRef> ToCancel;
	TArray<FHttpRequestRef> Completed;

	/** The transfers under way; only the thread touches it. */
	std::map<CURL*, FHttpRequestRef> Running;
};
