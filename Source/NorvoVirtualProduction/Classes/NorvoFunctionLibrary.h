#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvoFunctionLibrary.generated.h"

/** Blueprint and native helpers of the runtime services. */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Parses a dotted IPv4 address: exactly four parts, each decimal digits with a value from 0 to 255. Anything else
	 * is refused rather than read as some other address, which could be another machine's. Shared by the settings
	 * application, the server bridge, the device registry and the multi-camera manager.
	 */
	static bool Parse(const FString& Text, FIPv4Address& OutAddress);

	/** Replaces the multi-engine broadcast addresses; texts that are no address and repeats are dropped. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void SetBroadcastIps(const TArray<FString>& Ips);
};
