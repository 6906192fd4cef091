#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "SocketSubsystem.h"
#include "Subsystems/EngineSubsystem.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtr.h"
#include <atomic>
#include "NorvoHeadlessCommunicationSubsystem.generated.h"

class FHttpModule;
class FNorvoFollowerPoll;
class FUdpSocketSender;

/**
 * Remote ("headless") operation of the engine. On a multi-engine master it polls every follower's Remote Control for
 * its status every two seconds and keeps the last answer of each; it hands remote triggers to one subscribed
 * Blueprint object and, on the master, forwards them to the followers; and it sends JSON events to the controller as
 * UDP datagrams. Blueprints and remote controllers reach it through UNorvoHeadlessFunctionLibrary.
 */
UCLASS(BlueprintType)
class NORVOHEADLESS_API UNorvoHeadlessCommunicationSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** Seconds between two status polls of the followers. */
	static constexpr float PollIntervalSeconds = 2.0f;
	/** The Remote Control port every engine of a stage serves on. */
	static constexpr int32 RemoteControlPort = 30010;
	/** The longest status reply read; a follower's status is a few hundred bytes. */
	static constexpr int32 MaxReplyBytes = 8 * 1024;

	UNorvoHeadlessCommunicationSubsystem();
	virtual ~UNorvoHeadlessCommunicationSubsystem();

	/** The subsystem of the engine object; null without an engine. */
	static UNorvoHeadlessCommunicationSubsystem* Get();

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	/** Starts polling the followers unless the poll runs already; after a stop, the old loop ends before the new one starts. */
	void StartHttpClientThread();
	/** Asks the poll to end after its current pass; does not wait for it. */
	void StopHttpClientThread();
	/** Whether a poll loop runs and has not been asked to stop. */
	bool IsPolling() const;

	/** Sends one Remote Control call to Ip's port 30010; the reply arrives at OnHttpResponseReceived. */
	void PutHttpRequest(FString Ip, FString Body);
	/** The end of every call made by PutHttpRequest; PolledIp is the address it went to. Game thread. */
	void OnHttpResponseReceived(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful, FString PolledIp);

	/** A follower that does not answer: every status -1. */
	FEngineStatus GetDisconnectedEngineStatus(FString Ip) const;
	/** The multi-engine addresses of the settings as they are now. */
	TArray<FString> GetFollowersIps() const;
	/** The last status of each polled follower, keyed by the address it is polled at, in the order they first answered. */
	TMap<FString, FEngineStatus> GetFollowersStatusesMap() const;
	/** Replaces the polled addresses; statuses of followers no longer polled are dropped. */
	void SetIps(TArray<FString> Ips);

	void SetHeadlessDelegate(UObject* Receiver);
	void UnSetHeadlessDelegate();
	UObject* GetHeadlessDelegate() const { return HeadlessDelegate.Get(); }

	/**
	 * Raises trigger Value (0 to 20) on the subscribed receiver; on the master, a trigger that did not come from
	 * another engine is then forwarded to the followers. True when the receiver heard it or it was forwarded.
	 */
	bool ExecuteHeadlessBluePrint(int32 Value, bool bFromOtherEngine = false);
	/** Forwards trigger Value to every follower of the settings but this engine; returns how many it went to. */
	int32 BroadcastTriggerHeadlessBp(int32 Value);

	/** Where events go from now on: a dotted IPv4 address and a port from 1 to 65535; false (nothing changed) otherwise. */
	bool ConfigureSocket(const FString& Address, int32 Port);
	/** Sends {"event": Event, "data": Data} as one datagram; Data must be a JSON object. True when it was queued. */
	bool SendSocketEvent(const FString& Event, const FString& Data);
	/** Where events go; valid only once ConfigureSocket succeeded. */
	const FIPv4Endpoint& GetRemoteEndpoint() const { return RemoteEndpoint; }

	/** Whether Ip is this engine's own address, to which triggers are never forwarded. */
	static bool IsOwnAddress(const FString& Ip);

private:
	/** One pass of the poll: a status call to every address, without waiting for replies. Game thread. */
	void PollFollowers();
	/** Ends the poll thread, if any, and waits for it. */
	void JoinPollThread();
	/** Ends the UDP sender, then closes its socket. */
	void ReleaseSocket();

	mutable FCriticalSection Lock;

	// Declared sender first, socket last; the destructor ends the sender before the socket goes.
	TUniquePtr<FUdpSocketSender> SocketSender;
	FIPv4Endpoint RemoteEndpoint;
	FUniqueSocket Socket;

	TWeakObjectPtr<UObject> HeadlessDelegate;
	FHttpModule* HttpModule = nullptr;
	std::atomic<bool> bHttpClientRunning {true};
	FString EngineStatusRequestBody;
	TArray<FString> FollowerIps;
	TMap<FString, FEngineStatus> FollowersStatusesMap;
	TUniquePtr<FNorvoFollowerPoll> PollThread;
};
