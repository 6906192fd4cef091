#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"

// Addresses ("a.b.c.d") and endpoints ("a.b.c.d:port") as the engine reads them; what reads is written back as text
// that reads as the same address.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = NorvoFuzz::Utf8Text(Data, Size);

	FIPv4Address Address;
	if (FIPv4Address::Parse(Text, Address))
	{
		FIPv4Address Reread;
		NorvoFuzz::Check(FIPv4Address::Parse(Address.ToString(), Reread) && Reread == Address, TEXT("an address does not read back from its text ") + Address.ToString());
	}

	const FIPv4Endpoint Before(FIPv4Address(1, 2, 3, 4), 5);
	FIPv4Endpoint Endpoint = Before;
	if (FIPv4Endpoint::Parse(Text, Endpoint))
	{
		FIPv4Endpoint Reread;
		NorvoFuzz::Check(FIPv4Endpoint::Parse(Endpoint.ToString(), Reread) && Reread == Endpoint, TEXT("an endpoint does not read back from its text ") + Endpoint.ToString());
	}
	else
	{
		NorvoFuzz::Check(Endpoint == Before, TEXT("an endpoint that does not read must stay as it was"));
	}
	return 0;
}
