#include "Curl/HttpThread.h"
#include "Curl/CurlHttp.h"
#include "HAL/RunnableThread.h"
#include "HttpLog.h"
#include "Misc/ScopeLock.h"

namespace
{
	FCurlHttpRequest& AsCurl(const FHttpRequestRef& Request)
	{
		// The HTTP module makes every request, and every one it makes is a curl request.
		return static_cast<FCurlHttpRequest&>(*Request);
	}

	/** How long the thread sleeps at most when nothing wakes it, in milliseconds. */
	const int IdleWaitMilliseconds = 250;
}

FHttpThread::FHttpThread(int32 MaxConnectionsPerServer)
{
	Multi = curl_multi_init();
	if (Multi && MaxConnectionsPerServer > 0)
	{
		curl_multi_setopt(Multi, CURLMOPT_MAX_HOST_CONNECTIONS, (long)MaxConnectionsPerServer);
	}
}

FHttpThread::~FHttpThread()
{
	if (Thread)
	{
		Thread->Kill(true);
		delete Thread;
		Thread = nullptr;
	}
	for (const auto& Entry : Running)
	{
		curl_multi_remove_handle(Multi, Entry.first);
		AsCurl(Entry.second).CompleteOnHttpThread(CURLE_ABORTED_BY_CALLBACK);
	}
	Running.clear();
	if (Multi)
	{
		curl_multi_cleanup(Multi);
		Multi = nullptr;
	}
}

bool FHttpThread::Start()
{
	if (Multi == nullptr)
	{
		UE_LOG(LogHttp, Error, TEXT("curl could not make its multi handle; HTTP requests cannot run."));
		return false;
	}
	Thread = FRunnableThread::Create(this, TEXT("HttpManagerThread"), 128 * 1024, TPri_Normal);
	return Thread != nullptr;
}

void FHttpThread::AddRequest(const FHttpRequestRef& Request)
{
	{
		FScopeLock Lock(&QueueLock);
		ToAdd.Add(Request);
	}
	curl_multi_wakeup(Multi);
}

void FHttpThread::CancelRequest(const FHttpRequestRef& Request)
{
	{
		FScopeLock Lock(&QueueLock);
		ToCancel.Add(Request);
	}
	curl_multi_wakeup(Multi);
}

TArray<FHttpRequestRef> FHttpThread::TakeCompleted()
{
	FScopeLock Lock(&QueueLock);
	TArray<FHttpRequestRef> Taken = MoveTemp(Completed);
	Completed.Reset();
	return Taken;
}

void FHttpThread::Stop()
{
	bStopping = true;
	if (Multi)
	{
		curl_multi_wakeup(Multi);
	}
}

uint32 FHttpThread::Run()
{
	while (!bStopping)
	{
		StartNewRequests();
		CancelRequests();
		int RunningHandles = 0;
		curl_multi_perform(Multi, &RunningHandles);
		CollectFinished();
		int Ready = 0;
		curl_multi_poll(Multi, nullptr, 0, IdleWaitMilliseconds, &Ready);
	}
	return 0;
}

void FHttpThread::StartNewRequests()
{
	TArray<FHttpRequestRef> Requests;
	{
		FScopeLock Lock(&QueueLock);
		Requests = MoveTemp(ToAdd);
		ToAdd.Reset();
	}
	for (const FHttpRequestRef& Request : Requests)
	{
		FCurlHttpRequest& Curl = AsCurl(Request);
		FString Error;
		if (!Curl.SetupEasyHandle(Error))
		{
			UE_LOG(LogHttp, Warning, TEXT("%s %s cannot be sent: %s."), *Request->GetVerb(), *Request->GetURL(), *Error);
			Curl.CompleteOnHttpThread(CURLE_BAD_FUNCTION_ARGUMENT);
			FScopeLock Lock(&QueueLock);
			Completed.Add(Request);
			continue;
		}
		Running.emplace(Curl.GetEasyHandle(), Request);
		curl_multi_add_handle(Multi, Curl.GetEasyHandle());
	}
}

void FHttpThread::CancelRequests()
{
	TArray<FHttpRequestRef> Requests;
	{
		FScopeLock Lock(&QueueLock);
		Requests = MoveTemp(ToCancel);
		ToCancel.Reset();
	}
	for (const FHttpRequestRef& Request : Requests)
	{
		CURL* Handle = AsCurl(Request).GetEasyHandle();
		if (Handle && Running.count(Handle) > 0)
		{
			Complete(Handle, CURLE_ABORTED_BY_CALLBACK);
		}
	}
}

void FHttpThread::CollectFinished()
{
	int MessagesLeft = 0;
	while (CURLMsg* Message = curl_multi_info_read(Multi, &MessagesLeft))
	{
		if (Message->msg == CURLMSG_DONE)
		{
			Complete(Message->easy_handle, Message->data.result);
		}
	}
}

void FHttpThread::Complete(CURL* Handle, CURLcode Result)
{
	const auto Found = Running.find(Handle);
	if (Found == Running.end())
	{
		return;
	}
	const FHttpRequestRef Request = Found->second;
	Running.erase(Found);
	curl_multi_remove_handle(Multi, Handle);
	AsCurl(Request).CompleteOnHttpThread(Result);
	FScopeLock Lock(&QueueLock);
	Completed.Add(Request);
}
