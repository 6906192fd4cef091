#include "HttpManager.h"
#include "Curl/CurlHttp.h"
#include "Curl/HttpThread.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HttpLog.h"
#include "HttpModule.h"
#include "Misc/ScopeLock.h"

FHttpManager::FHttpManager()
{
}

FHttpManager::~FHttpManager()
{
	Shutdown();
}

FHttpThread* FHttpManager::GetThread()
{
	// The thread starts with the first request, so a process that never asks for HTTP pays nothing for it.
	if (Thread == nullptr && !bShutDown)
	{
		Thread = new FHttpThread(FHttpModule::Get().GetHttpMaxConnectionsPerServer());
		if (!Thread->Start())
		{
			delete Thread;
			Thread = nullptr;
		}
	}
	return Thread;
}

void FHttpManager::AddThreadedRequest(const FHttpRequestRef& Request)
{
	FScopeLock Lock(&RequestLock);
	FHttpThread* HttpThread = GetThread();
	if (HttpThread == nullptr)
	{
		UE_LOG(LogHttp, Warning, TEXT("The HTTP module is shut down; %s %s fails."), *Request->GetVerb(), *Request->GetURL());
		static_cast<FCurlHttpRequest&>(*Request).FailWithoutThread(false);
		return;
	}
	Requests.Add(Request);
	HttpThread->AddRequest(Request);
}

void FHttpManager::CancelThreadedRequest(const FHttpRequestRef& Request)
{
	FScopeLock Lock(&RequestLock);
	if (Thread && Requests.Contains(Request))
	{
		Thread->CancelRequest(Request);
	}
}

bool FHttpManager::IsValidRequest(const IHttpRequest* RequestPtr) const
{
	FScopeLock Lock(&RequestLock);
	for (const FHttpRequestRef& Request : Requests)
	{
		if (&*Request == RequestPtr)
		{
			return true;
		}
	}
	return false;
}

int32 FHttpManager::GetNumRequests() const
{
	FScopeLock Lock(&RequestLock);
	return Requests.Num();
}

bool FHttpManager::Tick(float DeltaSeconds)
{
	TArray<FHttpRequestRef> UnderWay;
	{
		FScopeLock Lock(&RequestLock);
		UnderWay = Requests;
	}
	for (const FHttpRequestRef& Request : UnderWay)
	{
		Request->Tick(DeltaSeconds);
	}
	DeliverCompleted(true);
	return true;
}

void FHttpManager::DeliverCompleted(bool bRunCompletions)
{
	TArray<FHttpRequestRef> Ended;
	{
		FScopeLock Lock(&RequestLock);
		if (Thread == nullptr)
		{
			return;
		}
		Ended = Thread->TakeCompleted();
		for (const FHttpRequestRef& Request : Ended)
		{
			Requests.Remove(Request);
		}
	}
	// Completions run without the lock: they may start or cancel other requests.
	for (const FHttpRequestRef& Request : Ended)
	{
		FCurlHttpRequest& Curl = static_cast<FCurlHttpRequest&>(*Request);
		if (bRunCompletions)
		{
			Curl.FinishRequest();
		}
		else
		{
			Curl.FailWithoutThread(false);
		}
	}
}

void FHttpManager::Flush(bool bShutdown)
{
	const double Deadline = FPlatformTime::Seconds() + FMath::Max(FHttpModule::Get().GetHttpTimeout(), 0.0f);
	while (GetNumRequests() > 0 && FPlatformTime::Seconds() < Deadline && !bShutdown)
	{
		Tick(0.0f);
		FPlatformProcess::Sleep(0.005f);
	}
	if (bShutdown)
	{
		Shutdown();
	}
}

void FHttpManager::Shutdown()
{
	FHttpThread* Stopped = nullptr;
	TArray<FHttpRequestRef> Abandoned;
	{
		FScopeLock Lock(&RequestLock);
		bShutDown = true;
		Stopped = Thread;
		Thread = nullptr;
		Abandoned = MoveTemp(Requests);
		Requests.Reset();
	}
	// The thread is stopped (and its transfers ended) before the requests are let go.
	delete Stopped;
	for (const FHttpRequestRef& Request : Abandoned)
	{
		static_cast<FCurlHttpRequest&>(*Request).FailWithoutThread(false);
	}
	if (Abandoned.Num() > 0)
	{
		UE_LOG(LogHttp, Log, TEXT("%d HTTP requests under way were abandoned at shut-down."), Abandoned.Num());
	}
}
