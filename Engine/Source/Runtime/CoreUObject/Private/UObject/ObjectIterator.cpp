#include "UObject/UObjectIterator.h"
#include "UObjectInternal.h"

FObjectIterator::FObjectIterator(UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags, EInternalObjectFlags InInternalExclusionFlags)
{
	UClassRegisterAllCompiledInClasses();
	GetObjectsOfClass(InClass ? InClass : UObject::StaticClass(), Objects, true, AdditionalExclusionFlags, InInternalExclusionFlags);
	for (UObject* Object : Objects)
	{
		WeakObjects.Add(FWeakObjectPtr(Object));
	}
	SkipGone();
}

FObjectIterator& FObjectIterator::operator++()
{
	++Index;
	SkipGone();
	return *this;
}

void FObjectIterator::SkipGone()
{
	while (Index < Objects.Num() && WeakObjects.IsValidIndex(Index) && !WeakObjects[Index].IsValid())
	{
		++Index;
	}
}
