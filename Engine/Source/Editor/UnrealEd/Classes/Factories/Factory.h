#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "Factory.generated.h"

class FFeedbackContext;

/** Makes new assets of one class for the editor's asset tools (a factory that creates new ones sets bCreateNew). */
UCLASS(Abstract)
class UNREALED_API UFactory : public UObject
{
	GENERATED_BODY()

public:
	/** The class of the assets this factory makes. */
	UPROPERTY()
	TSubclassOf<UObject> SupportedClass;

	/** Whether the factory makes new assets (rather than importing files). */
	UPROPERTY()
	bool bCreateNew = false;

	UClass* GetSupportedClass() const { return SupportedClass; }
	virtual bool CanCreateNew() const { return bCreateNew; }

	/** A new asset of InClass named InName inside InParent (its package); null when it cannot be made. */
	virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn);
};
