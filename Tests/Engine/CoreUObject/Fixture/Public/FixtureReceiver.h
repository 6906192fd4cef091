#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "FixtureReceiver.generated.h"

UINTERFACE(MinimalAPI, Blueprintable)
class UFixtureReceiver : public UInterface
{
	GENERATED_BODY()
};

/** Something that answers questions: implemented natively by some fixture classes, not by others. */
class COREUOBJECTTESTFIXTURE_API IFixtureReceiver
{
	GENERATED_BODY()

public:
	/** Answers a question with a number. */
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent, Category = "Fixture")
	int32 Answer(const FString& Question, int32 Bonus = 2);

	/** Left to Blueprints: nothing native implements it. */
	UFUNCTION(BlueprintImplementableEvent, Category = "Fixture")
	FString Describe() const;
};
