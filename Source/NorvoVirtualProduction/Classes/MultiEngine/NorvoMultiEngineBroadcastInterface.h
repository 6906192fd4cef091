#pragma once

#include "CoreMinimal.h"
#include "MultiEngine/NorvoEightBytes.h"
#include "UObject/Interface.h"
#include "NorvoMultiEngineBroadcastInterface.generated.h"

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoMultiEngineBroadcastInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * What a Blueprint hears of the other engines of the stage, once it subscribed through the function library. The
 * events arrive on the game thread.
 */
class NORVOVIRTUALPRODUCTION_API INorvoMultiEngineBroadcastInterface
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedAnimationKey(const FString& Key);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedMultiEngineBroadcast(uint8 Value);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedMultiEngineBroadcastEight(FEightBytes Bytes);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedMultiEngineBroadcastInt(int32 val);

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedStartRecord();

	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void OnReceivedStopRecord();
};
