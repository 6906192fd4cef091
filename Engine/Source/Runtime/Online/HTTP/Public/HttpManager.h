#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Interfaces/IHttpRequest.h"

class FHttpThread;

/**
 * Keeps the requests under way and hands their ends to the game thread: the requests run on the HTTP thread, and
 * Tick (called by the core ticker on the game thread) runs the completions of those that ended. Requests may be
 * added from any thread.
 */
class HTTP_API FHttpManager
{
public:
	FHttpManager();
	virtual ~FHttpManager();
	FHttpManager(const FHttpManager&) = delete;
	FHttpManager& operator=(const FHttpManager&) = delete;

	/** Keeps a request alive until its completion ran; the HTTP thread starts it. */
	virtual void AddThreadedRequest(const FHttpRequestRef& Request);
	/** Asks the HTTP thread to end the request; its completion then runs with a failure. */
	virtual void CancelThreadedRequest(const FHttpRequestRef& Request);
	/** True while the request is under way here. */
	virtual bool IsValidRequest(const IHttpRequest* RequestPtr) const;

	/** Runs the completions (and progress) of the requests that ended since the last tick. */
	virtual bool Tick(float DeltaSeconds);
	/**
	 * Waits (ticking) up to the module's time-out for the requests under way; with bShutdown, the requests still under
	 * way are then cancelled without running their completions, for the objects they would call may be gone.
	 */
	virtual void Flush(bool bShutdown);

	/** Stops the HTTP thread; requests under way end without completions. */
	void Shutdown();
	/** The number of requests under way. */
	int32 GetNumRequests() const;

private:
	FHttpThread* GetThread();
	void DeliverCompleted(bool bRunCompletions);

	mutable FCriticalSection RequestLock;
	TArray<FHttpRequestRef> Requests;
	FHttpThread* Thread = nullptr;
	bool bShutDown = false;
};
