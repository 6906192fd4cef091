#include "NorvoHeadlessCommunicationSubsystem.h"

#include "Common/UdpSocketSender.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoHeadlessEventDatagram.h"
#include "NorvoHeadlessModule.h"
#include "NorvoRemoteInput.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

// UDP events to the controller: one JSON object per datagram, sent from the sender's own thread.

bool UNorvoHeadlessCommunicationSubsystem::ConfigureSocket(const FString& Address, int32 Port)
{
	ISocketSubsystem* SocketSubsystem = ISocketSubsystem::Get();
	if (SocketSubsystem == nullptr)
	{
		return false;
	}
	// Checked before anything changes: a refused address leaves the events going where they went, and a port outside
	// the range is refused rather than sent to whatever its low 16 bits name.
	FIPv4Address RemoteAddress;
	if (!UNorvoFunctionLibrary::Parse(Address, RemoteAddress))
	{
		UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't configure socket. '%s' is no IPv4 address."), *Address.ReplaceCharWithEscapedChar());
		return false;
	}
	if (Port < 1 || Port > 65535)
	{
		UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't configure socket. Port %d is not between 1 and 65535."), Port);
		return false;
	}
	FUniqueSocket NewSocket = SocketSubsystem->CreateUniqueSocket(NAME_DGram, TEXT("Norvo Headless Send Socket"), true);
	if (!NewSocket.IsValid())
	{
		UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't configure socket. No UDP socket could be made: %s"), SocketSubsystem->GetSocketError());
		return false;
	}

	// The old sender's thread is joined before its socket goes, so no thread ever sends on a released socket.
	SocketSender.Reset();
	Socket = MoveTemp(NewSocket);
	SocketSender = MakeUnique<FUdpSocketSender>(Socket.Get(), TEXT("Norvo Headless Sender Thread"));
	RemoteEndpoint = FIPv4Endpoint(RemoteAddress, (uint16)Port);
	return true;
}

bool UNorvoHeadlessCommunicationSubsystem::SendSocketEvent(const FString& Event, const FString& Data)
{
	if (!SocketSender.IsValid())
	{
		UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't send socket event. Sender not configured."));
		return false;
	}
	// Each datagram owns its bytes: a later event never changes one still queued.
	TSharedRef<TArray<uint8>, ESPMode::ThreadSafe> Bytes = MakeShared<TArray<uint8>, ESPMode::ThreadSafe>();
	switch (FNorvoHeadlessEventDatagram::Build(Event, Data, *Bytes))
	{
		case FNorvoHeadlessEventDatagram::EResult::DataNotAnObject:
			UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't send socket event. Data parameters was not valid json"));
			return false;
		case FNorvoHeadlessEventDatagram::EResult::TooLarge:
			UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't send socket event. Event %s is larger than the %d bytes a datagram carries."),
				*Event.Left(64).ReplaceCharWithEscapedChar(), FNorvoHeadlessEventDatagram::MaxBytes);
			return false;
		case FNorvoHeadlessEventDatagram::EResult::TooDeep:
			UE_LOG(LogNorvoHeadless, Error, TEXT("Couldn't send socket event. Data of event %s nests deeper than %d levels."),
				*Event.Left(64).ReplaceCharWithEscapedChar(), NorvoRemoteInput::MaxJsonDepth);
			return false;
		case FNorvoHeadlessEventDatagram::EResult::Built:
			break;
	}
	return SocketSender->Send(Bytes, RemoteEndpoint);
}
