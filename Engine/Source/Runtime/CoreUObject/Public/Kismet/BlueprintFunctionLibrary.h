#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

/** Base of classes that only hold static functions for Blueprints (and Remote Control). */
UCLASS(Abstract, MinimalAPI)
class COREUOBJECT_API UBlueprintFunctionLibrary : public UObject
{
	GENERATED_BODY()

public:
	UBlueprintFunctionLibrary() = default;
};
