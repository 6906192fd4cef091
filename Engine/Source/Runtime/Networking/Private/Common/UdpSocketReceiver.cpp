#include "Common/UdpSocketReceiver.h"
#include "HAL/RunnableThread.h"
#include "IPAddress.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

FUdpSocketReceiver::FUdpSocketReceiver(FSocket* InSocket, const FTimespan& InWaitTime, const TCHAR* InThreadName)
	: Socket(InSocket)
	, ThreadName(InThreadName)
	, WaitTime(InWaitTime)
{
	check(Socket != nullptr);
	check(Socket->GetSocketType() == SOCKTYPE_Datagram);
}

FUdpSocketReceiver::~FUdpSocketReceiver()
{
	if (Thread != nullptr)
	{
		Thread->Kill(true);
		delete Thread;
		Thread = nullptr;
	}
}

void FUdpSocketReceiver::Start()
{
	if (Thread == nullptr)
	{
		Thread = FRunnableThread::Create(this, *ThreadName, 128 * 1024, TPri_AboveNormal);
	}
}

uint32 FUdpSocketReceiver::Run()
{
	while (!Stopping)
	{
		Update(WaitTime);
	}
	return 0;
}

void FUdpSocketReceiver::Update(const FTimespan& SocketWaitTime)
{
	if (!Socket->Wait(ESocketWaitConditions::WaitForRead, SocketWaitTime))
	{
		return;
	}
	ISocketSubsystem* Subsystem = FIPv4Endpoint::CachedSocketSubsystem ? FIPv4Endpoint::CachedSocketSubsystem : ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	TSharedRef<FInternetAddr> Sender = Subsystem->CreateInternetAddr();
	uint32 PendingSize = 0;
	while (!Stopping && Socket->HasPendingData(PendingSize))
	{
		FArrayReaderPtr Reader = MakeShared<FArrayReader, ESPMode::ThreadSafe>(true);
		Reader->SetNumUninitialized((int32)FMath::Min(PendingSize, MaxReadBufferSize));
		int32 BytesRead = 0;
		if (!Socket->RecvFrom(Reader->GetData(), Reader->Num(), BytesRead, *Sender))
		{
			break;
		}
		Reader->SetNum(BytesRead);
		DataReceivedDelegate.ExecuteIfBound(Reader, FIPv4Endpoint(Sender));
	}
}
