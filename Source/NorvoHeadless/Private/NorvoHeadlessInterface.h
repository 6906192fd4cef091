#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "NorvoHeadlessInterface.generated.h"

UINTERFACE(BlueprintType, meta = (IsBlueprintBase = "true"))
class NORVOHEADLESS_API UNorvoHeadlessInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * What a Blueprint implements to hear remote triggers: trigger number N raises OnReceivedTriggerBluePrint_N. A
 * Blueprint implements only the events it cares for; the others do nothing.
 */
class NORVOHEADLESS_API INorvoHeadlessInterface
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_0();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_1();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_2();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_3();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_4();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_5();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_6();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_7();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_8();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_9();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_10();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_11();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_12();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_13();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_14();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_15();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_16();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_17();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_18();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_19();

	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedTriggerBluePrint_20();
};
