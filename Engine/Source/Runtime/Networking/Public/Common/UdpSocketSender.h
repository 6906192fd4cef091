#pragma once

#include "CoreMinimal.h"
#include "Containers/Queue.h"
#include "HAL/Runnable.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Misc/Timespan.h"
#include <atomic>

class FEvent;
class FInternetAddr;
class ISocketSubsystem;
class FRunnableThread;
class FSocket;

/**
 * Sends datagrams from a thread of its own. Send queues a datagram with its recipient and wakes the thread if it waits;
 * the thread sends the queued datagrams in order, each in one send, waiting at most 100 ms at a time for work and for
 * the socket to take more. A datagram that does not go out whole stops the sender for good: Send refuses from then on. Destroying
 * the sender stops its thread, waits for it and drops what was still queued; the socket stays the caller's.
 */
class NETWORKING_API FUdpSocketSender : public FRunnable
{
public:
	/** InSocket must be a datagram socket that outlives the sender; its send buffer is set to 512 KiB. */
	FUdpSocketSender(FSocket* InSocket, const TCHAR* ThreadDescription);
	virtual ~FUdpSocketSender();
	FUdpSocketSender(const FUdpSocketSender&) = delete;
	FUdpSocketSender& operator=(const FUdpSocketSender&) = delete;

	/** Queues a datagram; true when it was queued, false once the sender is stopping. Data is shared, not copied. */
	bool Send(const TSharedRef<TArray<uint8>, ESPMode::ThreadSafe>& Data, const FIPv4Endpoint& Recipient);

	/** Bytes sent in the last whole second. */
	uint32 GetThroughput() const { return Throughput; }
	/** A cap on bytes per second; 0 (the default) sends as fast as the socket takes them. */
	uint32 GetSendRate() const { return SendRate; }
	void SetSendRate(uint32 Rate) { SendRate = Rate; }

	// FRunnable
	bool Init() override { return true; }
	uint32 Run() override;
	void Stop() override;
	void Exit() override {}

protected:
	/** Sends what is queued; false when a datagram did not go out whole. */
	bool Update(const FTimespan& SocketWaitTime);

	struct FPacket
	{
		TSharedPtr<TArray<uint8>, ESPMode::ThreadSafe> Data;
		FIPv4Endpoint Recipient;

		FPacket() = default;
		FPacket(const TSharedRef<TArray<uint8>, ESPMode::ThreadSafe>& InData, const FIPv4Endpoint& InRecipient)
			: Data(InData)
			, Recipient(InRecipient)
		{
		}
	};

	TQueue<FPacket, EQueueMode::Mpsc> SendQueue;
	std::atomic<uint32> SendRate {0};
	FSocket* Socket;
	std::atomic<bool> Stopping {false};
	FRunnableThread* Thread = nullptr;
	std::atomic<uint32> Throughput {0};
	FTimespan WaitTime;
	FEvent* WorkEvent = nullptr;

private:
	/** The socket address of Recipient, kept from the datagram before when it went to the same recipient. */
	const FInternetAddr& AddressOf(const FIPv4Endpoint& Recipient);

	double ThroughputWindowStart = 0.0;
	uint32 BytesInWindow = 0;
	/** Set while the thread waits for work, so Send triggers the event only then. */
	std::atomic<bool> bThreadWaiting {false};
	FIPv4Endpoint LastRecipient;
	TSharedPtr<FInternetAddr> LastAddress;
	/** Says why a send failed. */
	ISocketSubsystem* SocketSubsystem = nullptr;
};
