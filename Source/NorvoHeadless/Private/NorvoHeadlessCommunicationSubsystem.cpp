#include "NorvoHeadlessCommunicationSubsystem.h"

#include "Async/Async.h"
#include "Common/UdpSocketSender.h"
#include "Engine/Engine.h"
#include "HttpModule.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/ScopeLock.h"
#include "NorvoFollowerPoll.h"
#include "NorvoFollowerStatusReply.h"
#include "NorvoHeadlessModule.h"
#include "NorvoVirtualProductionSettings.h"

namespace
{
	const TCHAR* const FunctionLibraryPath = TEXT("/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary");

	/**
	 * An address is put into the call's URL as it is: one that would change the URL's path, query or user part is
	 * no follower's address and is never called.
	 */
	bool IsUsableFollowerAddress(const FString& Ip)
	{
		if (Ip.IsEmpty())
		{
			return false;
		}
		for (int32 Index = 0; Index < Ip.Len(); ++Index)
		{
			const TCHAR Char = Ip[Index];
			if (Char <= TEXT(' ') || Char == TEXT('/') || Char == TEXT('\\') || Char == TEXT('?') || Char == TEXT('#') || Char == TEXT('@') || Char == 0x7f)
			{
				return false;
			}
		}
		return true;
	}

	void WarnAboutUnusableAddresses(const TArray<FString>& Ips)
	{
		for (const FString& Ip : Ips)
		{
			if (!IsUsableFollowerAddress(Ip))
			{
				UE_LOG(LogNorvoHeadless, Warning, TEXT("'%s' in the Multi Engine Settings is no engine address; it is not called."), *Ip.ReplaceCharWithEscapedChar());
			}
		}
	}

	TArray<FString> ReadFollowerIpsFromSettings()
	{
		const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
		return Settings ? Settings->OtherMultiEngineIps : TArray<FString>();
	}
}

UNorvoHeadlessCommunicationSubsystem::UNorvoHeadlessCommunicationSubsystem()
{
	EngineStatusRequestBody = FString::Printf(TEXT("{\"objectPath\":\"%s\",\"functionName\":\"GetEngineStatus\"}"), FunctionLibraryPath);
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	HttpModule = &FHttpModule::Get();
	FollowerIps = ReadFollowerIpsFromSettings();
	WarnAboutUnusableAddresses(FollowerIps);
}

UNorvoHeadlessCommunicationSubsystem::~UNorvoHeadlessCommunicationSubsystem()
{
	bHttpClientRunning = false;
	JoinPollThread();
	ReleaseSocket();
}

UNorvoHeadlessCommunicationSubsystem* UNorvoHeadlessCommunicationSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UNorvoHeadlessCommunicationSubsystem>() : nullptr;
}

void UNorvoHeadlessCommunicationSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && Settings->bEnableRemote)
	{
		StartHttpClientThread();
	}
}

void UNorvoHeadlessCommunicationSubsystem::Deinitialize()
{
	StopHttpClientThread();
	JoinPollThread();
	// The socket goes back to the socket subsystem while it still exists: the object itself outlives the modules.
	ReleaseSocket();
	Super::Deinitialize();
}

void UNorvoHeadlessCommunicationSubsystem::ReleaseSocket()
{
	// The sender's thread writes to the socket: it ends before the socket is released.
	SocketSender.Reset();
	Socket.Reset();
}

void UNorvoHeadlessCommunicationSubsystem::StartHttpClientThread()
{
	if (PollThread.IsValid() && !PollThread->HasEnded() && bHttpClientRunning)
	{
		return;
	}
	// A loop told to stop may still be finishing its pass: it ends before the new one starts, so only one ever runs.
	JoinPollThread();
	bHttpClientRunning = true;
	// The thread only keeps time: each pass runs on the game thread, where requests, their delegates and this object
	// may be touched. The weak pointer is made here, on the game thread; the thread only copies it.
	const TWeakObjectPtr<UNorvoHeadlessCommunicationSubsystem> WeakThis(this);
	PollThread = MakeUnique<FNorvoFollowerPoll>([WeakThis]()
	{
		AsyncTask(ENamedThreads::GameThread, [WeakThis]()
		{
			if (UNorvoHeadlessCommunicationSubsystem* Subsystem = WeakThis.Get())
			{
				Subsystem->PollFollowers();
			}
		});
	}, bHttpClientRunning, PollIntervalSeconds);
}

void UNorvoHeadlessCommunicationSubsystem::StopHttpClientThread()
{
	bHttpClientRunning = false;
	if (PollThread.IsValid())
	{
		PollThread->Wake();
	}
}

bool UNorvoHeadlessCommunicationSubsystem::IsPolling() const
{
	return PollThread.IsValid() && !PollThread->HasEnded() && bHttpClientRunning;
}

void UNorvoHeadlessCommunicationSubsystem::JoinPollThread()
{
	PollThread.Reset();
}

void UNorvoHeadlessCommunicationSubsystem::PollFollowers()
{
	TArray<FString> Ips;
	{
		FScopeLock ScopeLock(&Lock);
		Ips = FollowerIps;
	}
	for (const FString& Ip : Ips)
	{
		if (!bHttpClientRunning)
		{
			return;
		}
		PutHttpRequest(Ip, EngineStatusRequestBody);
	}
}

void UNorvoHeadlessCommunicationSubsystem::PutHttpRequest(FString Ip, FString Body)
{
	if (HttpModule == nullptr || !IsUsableFollowerAddress(Ip))
	{
		return;
	}
	FHttpRequestRef Request = HttpModule->CreateRequest();
	Request->OnProcessRequestComplete().BindUObject(this, &UNorvoHeadlessCommunicationSubsystem::OnHttpResponseReceived, Ip);
	Request->SetURL(FString::Printf(TEXT("http://%s:%d/remote/object/call"), *Ip, RemoteControlPort));
	Request->SetVerb(TEXT("PUT"));
	Request->SetContentAsString(Body);
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	// A reply that has not come by the next poll is no longer news: a follower that stalls shows as not answering
	// within one poll, and never more than a couple of requests per follower are under way.
	Request->SetTimeout(PollIntervalSeconds);
	Request->ProcessRequest();
}

void UNorvoHeadlessCommunicationSubsystem::OnHttpResponseReceived(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful, FString PolledIp)
{
	if (bWasSuccessful && Response.IsValid() && Response->GetResponseCode() == EHttpResponseCodes::Ok)
	{
		FEngineStatus Status;
		switch (FNorvoFollowerStatusReply::Parse(Response->GetContent(), MaxReplyBytes, Status))
		{
			case FNorvoFollowerStatusReply::EResult::Invalid:
				UE_LOG(LogNorvoHeadless, Log, TEXT("Follower response did not contain valid data."));
				return;
			case FNorvoFollowerStatusReply::EResult::NoStatus:
				return;
			case FNorvoFollowerStatusReply::EResult::Status:
				break;
		}
		// Kept under the address it is polled at, so that the same entry turns to not answering when it stops; the
		// address it reports stays in the status. A reply for an address no longer polled adds nothing.
		FScopeLock ScopeLock(&Lock);
		if (FollowerIps.Contains(PolledIp))
		{
			FollowersStatusesMap.Add(PolledIp, MoveTemp(Status));
		}
		return;
	}

	UE_LOG(LogNorvoHeadless, Warning, TEXT("Engine with IpAddress %s is not responding, turn it on, or remove its IP from the Multi Engine Settings and restart the engine"), *PolledIp);
	FScopeLock ScopeLock(&Lock);
	if (FEngineStatus* Known = FollowersStatusesMap.Find(PolledIp))
	{
		*Known = GetDisconnectedEngineStatus(PolledIp);
	}
}

FEngineStatus UNorvoHeadlessCommunicationSubsystem::GetDisconnectedEngineStatus(FString Ip) const
{
	FEngineStatus Status;
	Status.Ip = Ip;
	for (const TCHAR* Name : {TEXT("engine"), TEXT("tracking"), TEXT("lens"), TEXT("video"), TEXT("sync")})
	{
		Status.Statuses.Add(Name, -1);
	}
	return Status;
}

TArray<FString> UNorvoHeadlessCommunicationSubsystem::GetFollowersIps() const
{
	return ReadFollowerIpsFromSettings();
}

TMap<FString, FEngineStatus> UNorvoHeadlessCommunicationSubsystem::GetFollowersStatusesMap() const
{
	FScopeLock ScopeLock(&Lock);
	return FollowersStatusesMap;
}

void UNorvoHeadlessCommunicationSubsystem::SetIps(TArray<FString> Ips)
{
	WarnAboutUnusableAddresses(Ips);
	FScopeLock ScopeLock(&Lock);
	FollowerIps = MoveTemp(Ips);
	for (auto It = FollowersStatusesMap.CreateIterator(); It; ++It)
	{
		if (!FollowerIps.Contains(It.Key()))
		{
			It.RemoveCurrent();
		}
	}
}

void UNorvoHeadlessCommunicationSubsystem::SetHeadlessDelegate(UObject* Receiver)
{
	HeadlessDelegate = Receiver;
}

void UNorvoHeadlessCommunicationSubsystem::UnSetHeadlessDelegate()
{
	HeadlessDelegate.Reset();
}
