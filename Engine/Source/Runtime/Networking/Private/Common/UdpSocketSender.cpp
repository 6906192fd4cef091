#include "Common/UdpSocketSender.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "IPAddress.h"
#include "Sockets.h"

FUdpSocketSender::FUdpSocketSender(FSocket* InSocket, const TCHAR* ThreadDescription)
	: Socket(InSocket)
	, WaitTime(FTimespan::FromMilliseconds(100))
{
	check(Socket != nullptr);
	check(Socket->GetSocketType() == SOCKTYPE_Datagram);
	int32 NewSize = 0;
	Socket->SetSendBufferSize(512 * 1024, NewSize);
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
	WorkEvent->Trigger();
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

bool FUdpSocketSender::Update(const FTimespan& SocketWaitTime)
{
	while (!Stopping && !SendQueue.IsEmpty())
	{
		const uint32 Rate = SendRate;
		if (Rate > 0 && BytesInWindow >= Rate && FPlatformTime::Seconds() - ThroughputWindowStart < 1.0)
		{
			// The cap for this second is used up: wait (still waking for a stop) until the next one.
			break;
		}
		if (!Socket->Wait(ESocketWaitConditions::WaitForWrite, SocketWaitTime))
		{
			break;
		}
		FPacket Packet;
		SendQueue.Dequeue(Packet);
		int32 BytesSent = 0;
		Socket->SendTo(Packet.Data->GetData(), Packet.Data->Num(), BytesSent, *Packet.Recipient.ToInternetAddr());
		if (BytesSent != Packet.Data->Num())
		{
			return false;
		}
		const double Now = FPlatformTime::Seconds();
		if (Now - ThroughputWindowStart >= 1.0)
		{
			Throughput = BytesInWindow;
			BytesInWindow = 0;
			ThroughputWindowStart = Now;
		}
		BytesInWindow += (uint32)BytesSent;
	}
	WorkEvent->Wait(SocketWaitTime);
	return true;
}
