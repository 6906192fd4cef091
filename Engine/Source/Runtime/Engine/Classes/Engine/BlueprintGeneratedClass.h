#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "BlueprintGeneratedClass.generated.h"

class UBlueprint;

/**
 * The class a Blueprint makes: it derives from a native class, constructs its objects with that class's constructor
 * and has the native class's properties. It lives in the Blueprint's package as "<Name>_C".
 */
UCLASS()
class ENGINE_API UBlueprintGeneratedClass : public UClass
{
	GENERATED_BODY()

public:
	UBlueprintGeneratedClass();

	/** Makes the class of Blueprint, deriving from Parent, in the Blueprint's package; null (logged) when Parent cannot be derived from. */
	STANDIN_TEST_HOOK static UBlueprintGeneratedClass* CreateFromBlueprint(UBlueprint* Blueprint, UClass* Parent);

	/** A class keeps the Blueprint that made it. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
