#include "NorvoHeadlessCommunicationSubsystem.h"

#include "IPAddress.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoHeadlessInterface.h"
#include "NorvoHeadlessModule.h"

// Remote triggers: raised on the subscribed Blueprint, and forwarded from the master to its followers.

namespace
{
	using FTriggerEvent = void (*)(UObject*);

	/** Trigger N raises OnReceivedTriggerBluePrint_N. */
	const FTriggerEvent TriggerEvents[] = {
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_0,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_1,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_2,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_3,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_4,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_5,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_6,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_7,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_8,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_9,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_10,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_11,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_12,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_13,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_14,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_15,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_16,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_17,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_18,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_19,
		&INorvoHeadlessInterface::Execute_OnReceivedTriggerBluePrint_20,
	};

	/**
	 * The trigger call a master sends its followers. bFromOtherEngine tells the follower not to forward it again, so a
	 * trigger never circles between engines that list each other.
	 */
	FString MakeTriggerBody(int32 Value)
	{
		return FString::Printf(
			TEXT("{\"objectPath\": \"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary\", \n")
			TEXT("                                            \"functionName\": \"TriggerBluePrint\",\n")
			TEXT("                                            \"parameters\": {\n")
			TEXT("\t\t                                        \"Value\": %i, \"bFromOtherEngine\": true\n")
			TEXT("\t                                        }}"),
			Value);
	}
}

bool UNorvoHeadlessCommunicationSubsystem::ExecuteHeadlessBluePrint(int32 Value, bool bFromOtherEngine)
{
	bool bRaised = false;
	UObject* Receiver = HeadlessDelegate.Get();
	if (Value >= 0 && Value < (int32)UE_ARRAY_COUNT(TriggerEvents) && Receiver != nullptr && Receiver->GetClass()->ImplementsInterface(UNorvoHeadlessInterface::StaticClass()))
	{
		TriggerEvents[Value](Receiver);
		bRaised = true;
	}
	int32 Forwarded = 0;
	if (!bFromOtherEngine && UNorvoFunctionLibrary::IsMultiEngineMaster())
	{
		Forwarded = BroadcastTriggerHeadlessBp(Value);
	}
	return bRaised || Forwarded > 0;
}

int32 UNorvoHeadlessCommunicationSubsystem::BroadcastTriggerHeadlessBp(int32 Value)
{
	const FString Body = MakeTriggerBody(Value);
	int32 Sent = 0;
	for (const FString& Ip : GetFollowersIps())
	{
		if (IsOwnAddress(Ip))
		{
			continue;
		}
		PutHttpRequest(Ip, Body);
		++Sent;
	}
	return Sent;
}

bool UNorvoHeadlessCommunicationSubsystem::IsOwnAddress(const FString& Ip)
{
	FIPv4Address Address;
	if (!UNorvoFunctionLibrary::Parse(Ip.TrimStartAndEnd(), Address))
	{
		return Ip.TrimStartAndEnd().Equals(TEXT("localhost"), ESearchCase::IgnoreCase);
	}
	ISocketSubsystem* SocketSubsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	if (SocketSubsystem == nullptr)
	{
		return Address == FIPv4Address::InternalLoopback;
	}
	TSharedRef<FInternetAddr> Multihome = SocketSubsystem->CreateInternetAddr();
	if (SocketSubsystem->GetMultihomeAddress(Multihome))
	{
		return Multihome->ToString(false) == Address.ToString();
	}
	// Without an address of its own the engine serves on the loopback address and is known by its adapter's.
	return Address == FIPv4Address::InternalLoopback || Address.ToString() == UNorvoHeadlessFunctionLibrary::GetLocalIpAddress();
}
