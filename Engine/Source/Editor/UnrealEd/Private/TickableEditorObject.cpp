/*
 * Keeps the list of editor tickable objects: each object joins it when constructed and leaves it
 * when destroyed, and TickObjects ticks the list each time it is called.
 */
#include "TickableEditorObject.h"
#include "TickableObjectList.h"

namespace
{
	FTickableObjectList& GetTickableEditorObjects()
	{
		// The list is allocated once and never deleted, so objects destroyed late in shutdown can
		// still remove themselves.
		static FTickableObjectList* Singleton = new FTickableObjectList();
		return *Singleton;
	}
}

FTickableEditorObject::FTickableEditorObject()
{
	GetTickableEditorObjects().Add(this);
}

FTickableEditorObject::~FTickableEditorObject()
{
	GetTickableEditorObjects().Remove(this);
}

int32 FTickableEditorObject::GetNumTickableObjects()
{
	return GetTickableEditorObjects().Num();
}

void FTickableEditorObject::TickObjects(float DeltaSeconds)
{
	GetTickableEditorObjects().Tick(DeltaSeconds, [](FTickableObjectBase& Object, ETickableTickType TickType)
	{
		// Objects of the Always tick type tick even when IsTickable is false.
		return TickType == ETickableTickType::Always || Object.IsTickable();
	});
}
