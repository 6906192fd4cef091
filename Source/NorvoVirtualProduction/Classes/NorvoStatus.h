#pragma once

#include "CoreMinimal.h"
#include "NorvoStatus.generated.h"

/**
 * One status light. The colour is always exactly one of the engine's Green, Yellow or Red constants, so readers
 * compare it for equality with them.
 */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoStatus
{
	GENERATED_BODY()

	/** Green: good; yellow: warning; red: error or not yet known. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FLinearColor IndicatorColour = FLinearColor::Red;

	/** Explains a warning or an error to the user; empty when good. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString Message;

	void SetGood()
	{
		IndicatorColour = FLinearColor::Green;
		Message.Empty();
	}

	void SetWarning(const FString& InMessage)
	{
		IndicatorColour = FLinearColor::Yellow;
		Message = InMessage;
	}

	void SetError(const FString& InMessage)
	{
		IndicatorColour = FLinearColor::Red;
		Message = InMessage;
	}

	void Reset()
	{
		IndicatorColour = FLinearColor::Red;
		Message.Empty();
	}
};
