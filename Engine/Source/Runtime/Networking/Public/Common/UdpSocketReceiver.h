#pragma once

#include "CoreMinimal.h"
#include "HAL/Runnable.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Misc/Timespan.h"
#include "Serialization/ArrayReader.h"
#include <atomic>

class FRunnableThread;
class FSocket;

/** A datagram and who sent it; called on the receiver's thread. */
DECLARE_DELEGATE_TwoParams(FOnSocketDataReceived, const FArrayReaderPtr&, const FIPv4Endpoint&);

/**
 * Receives datagrams on a thread of its own and hands each to OnDataReceived, on that thread. The thread waits up to
 * the wait time at a time for data, so destroying the receiver (which stops and waits for the thread) takes at most
 * that long. The socket stays the caller's and must outlive the receiver.
 */
class NETWORKING_API FUdpSocketReceiver : public FRunnable
{
public:
	FUdpSocketReceiver(FSocket* InSocket, const FTimespan& InWaitTime, const TCHAR* InThreadName);
	virtual ~FUdpSocketReceiver();
	FUdpSocketReceiver(const FUdpSocketReceiver&) = delete;
	FUdpSocketReceiver& operator=(const FUdpSocketReceiver&) = delete;

	/** The largest datagram read whole; longer ones are cut. 65507 (the largest UDP payload) by default. */
	void SetMaxReadBufferSize(uint32 InMaxReadBufferSize) { MaxReadBufferSize = InMaxReadBufferSize; }
	/** Starts the thread; bind OnDataReceived first. */
	void Start();
	FOnSocketDataReceived& OnDataReceived() { return DataReceivedDelegate; }

	// FRunnable
	bool Init() override { return true; }
	uint32 Run() override;
	void Stop() override { Stopping = true; }
	void Exit() override {}

protected:
	void Update(const FTimespan& SocketWaitTime);

	FSocket* Socket;
	std::atomic<bool> Stopping {false};
	FRunnableThread* Thread = nullptr;
	FString ThreadName;
	FTimespan WaitTime;
	uint32 MaxReadBufferSize = 65507;
	FOnSocketDataReceived DataReceivedDelegate;
};
