#include "Common/UdpSocketSender.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "IPAddress.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

FUdpSocketSender::FUdpSocketSender(FSocket* InSocket, const TCHAR* ThreadDescription)
	: Socket(InSocket)
	, WaitTime(FTimespan::FromMilliseconds(100))
{
	check(Socket != nullptr);
	check(Socket->GetSocketType() == SOCKTYPE_Datagram);
	int32 NewSize = 0;
	Socket->SetSendBufferSize(512 * 1024, NewSize);
	// Taken here, on the creating thread: the sender's own thread never goes through the module manager.
	SocketSubsystem = ISocketSubsystem::Get();
	WorkEvent = FPlatformProcess::GetSynchEventFromPool();
	Thread = FRunnableThread::Create(this, ThreadDescription, 128 * 1024, TPri_AboveNormal);
}

FUdpSocketSender::~FUdpSocketSender()
{
	if (Thread != nullptr)
	{
		Thread->Kill(true);
		delete Thread;
		Thread = nullptr;
	}
	FPlatformProcess::ReturnSynchEventToPool(WorkEvent);
	WorkEvent = nullptr;
}

bool FUdpSocketSender::Send(const TSharedRef<TArray<uint8>, ESPMode::ThreadSafe>& Data, const FIPv4Endpoint& Recipient)
{
	if (Stopping || !SendQueue.Enqueue(FPacket(Data, Recipient)))
	{
		return false;
	}
	// Only a thread that is waiting needs waking: while it sends, it finds the datagram in the queue by itself. The
	// fence pairs with the thread's: either it sees this datagram, or this call sees it waiting.
	std::atomic_thread_fence(std::memory_order_seq_cst);
	if (bThreadWaiting.exchange(false))
	{
		WorkEvent->Trigger();
	}
	return true;
}

uint32 FUdpSocketSender::Run()
{
	while (!Stopping)
	{
		if (!Update(WaitTime))
		{
			Stopping = true;
		}
	}
	return 0;
}

void FUdpSocketSender::Stop()
{
	Stopping = true;
	WorkEvent->Trigger();
}

const FInternetAddr& FUdpSocketSender::AddressOf(const FIPv4Endpoint& Recipient)
{
	// Events mostly go to one recipient: its address is made once, not for every datagram.
	if (!LastAddress.IsValid() || !(LastRecipient == Recipient))
	{
		LastAddress = Recipient.ToInternetAddr();
		LastRecipient = Recipient;
	}
	return *LastAddress;
}

bool FUdpSocketSender::Update(const FTimespan& SocketWaitTime)
{
	while (!Stopping)
	{
		const uint32 Rate = SendRate;
		if (Rate > 0 && BytesInWindow >= Rate && FPlatformTime::Seconds() - ThroughputWindowStart < 1.0)
		{
			// The cap for this second is used up: wait (still waking for a stop) until the next one.
			break;
		}
		FPacket* Packet = SendQueue.Peek();
		if (Packet == nullptr)
		{
			break;
		}
		// Sent at once: the socket is waited for only when it cannot take the datagram now, which saves a poll per
		// datagram; a blocking socket waits in the send while its buffer is full.
		int32 BytesSent = 0;
		if (!Socket->SendTo(Packet->Data->GetData(), Packet->Data->Num(), BytesSent, AddressOf(Packet->Recipient))
			&& SocketSubsystem != nullptr && SocketSubsystem->GetLastErrorCode() == SE_EWOULDBLOCK)
		{
			if (!Socket->Wait(ESocketWaitConditions::WaitForWrite, SocketWaitTime))
			{
				break;
			}
			continue;
		}
		if (BytesSent != Packet->Data->Num())
		{
			return false;
		}
		SendQueue.Pop();
		const double Now = FPlatformTime::Seconds();
		if (Now - ThroughputWindowStart >= 1.0)
		{
			Throughput = BytesInWindow;
			BytesInWindow = 0;
			ThroughputWindowStart = Now;
		}
		BytesInWindow += (uint32)BytesSent;
	}
	// Announced before the queue is looked at once more: a datagram queued after that look triggers the event, which
	// keeps the trigger for the wait below.
	bThreadWaiting = true;
	std::atomic_thread_fence(std::memory_order_seq_cst);
	if (SendQueue.IsEmpty() || (SendRate > 0 && BytesInWindow >= SendRate))
	{
		WorkEvent->Wait(SocketWaitTime);
	}
	bThreadWaiting = false;
	return true;
}
