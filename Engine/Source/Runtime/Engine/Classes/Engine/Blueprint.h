#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Blueprint.generated.h"

/**
 * A Blueprint asset: a class made from content. Loading one makes its generated class ("<Name>_C", a
 * UBlueprintGeneratedClass deriving from ParentClass) in the same package, with its default object.
 */
UCLASS()
class ENGINE_API UBlueprint : public UObject
{
	GENERATED_BODY()

public:
	UBlueprint();

	/** The class the Blueprint derives from. */
	UPROPERTY()
	TSubclassOf<UObject> ParentClass;

	/** The class made from the Blueprint once it is loaded. */
	UPROPERTY(Transient)
	UClass* GeneratedClass = nullptr;

	/** Makes GeneratedClass from ParentClass (logs and leaves it null when the parent is missing or unusable). */
	void PostLoad() override;

	/** The class of the class this Blueprint makes: kinds of Blueprint (widgets, for one) make classes of their own. */
	virtual UClass* GetBlueprintClass() const;

	/** "<BlueprintName>_C". */
	FString GetGeneratedClassName() const;
};
