#include "Factories/Factory.h"

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	UClass* Class = InClass ? InClass : GetSupportedClass();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || !InParent)
	{
		return nullptr;
	}
	return NewObject<UObject>(InParent, Class, InName, Flags);
}
