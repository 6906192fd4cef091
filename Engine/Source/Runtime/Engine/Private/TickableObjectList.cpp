#include "TickableObjectList.h"

void FTickableObjectList::Add(FTickableObjectBase* Object)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	NewObjects.Add(Object);
}

void FTickableObjectList::Remove(FTickableObjectBase* Object)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	NewObjects.Remove(Object);
	const int32 Index = Objects.Find(Object);
	if (Index == INDEX_NONE)
	{
		return;
	}
	if (bIsTicking)
	{
		// Leaves a hole the running tick skips and closes afterwards.
		Objects[Index] = nullptr;
	}
	else
	{
		Objects.RemoveAt(Index);
		TickTypes.RemoveAt(Index);
	}
}

int32 FTickableObjectList::Num()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	int32 Count = NewObjects.Num();
	for (FTickableObjectBase* Object : Objects)
	{
		Count += Object ? 1 : 0;
	}
	return Count;
}

void FTickableObjectList::Tick(float DeltaSeconds, TFunctionRef<bool(FTickableObjectBase& Object, ETickableTickType TickType)> ShouldTick)
{
	std::unique_lock<std::recursive_mutex> Lock(Mutex);
	if (bIsTicking)
	{
		return;
	}

	for (FTickableObjectBase* NewObject : NewObjects)
	{
		const ETickableTickType TickType = NewObject->GetTickableTickType();
		if (TickType != ETickableTickType::Never)
		{
			Objects.Add(NewObject);
			TickTypes.Add(TickType);
		}
	}
	NewObjects.Reset();

	bIsTicking = true;
	const int32 Count = Objects.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTickableObjectBase* Object = Objects[Index];
		const ETickableTickType TickType = TickTypes[Index];
		if (!Object)
		{
			continue;
		}
		Lock.unlock();
		if (ShouldTick(*Object, TickType))
		{
			Object->Tick(DeltaSeconds);
		}
		Lock.lock();
	}
	bIsTicking = false;

	for (int32 Index = Objects.Num() - 1; Index >= 0; --Index)
	{
		if (!Objects[Index])
		{
			Objects.RemoveAt(Index);
			TickTypes.RemoveAt(Index);
		}
	}
}
