#include "TickableEditorObject.h"
#include <mutex>

namespace
{
	struct FTickableEditorObjects
	{
		std::recursive_mutex Mutex;
		TArray<FTickableEditorObject*> NewObjects;
		TArray<FTickableEditorObject*> Objects;
		TArray<ETickableTickType> TickTypes;
		bool bIsTicking = false;

		static FTickableEditorObjects& Get()
		{
			static FTickableEditorObjects* Singleton = new FTickableEditorObjects();
			return *Singleton;
		}
	};
}

FTickableEditorObject::FTickableEditorObject()
{
	FTickableEditorObjects& Statics = FTickableEditorObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	Statics.NewObjects.Add(this);
}

FTickableEditorObject::~FTickableEditorObject()
{
	FTickableEditorObjects& Statics = FTickableEditorObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	Statics.NewObjects.Remove(this);
	const int32 Index = Statics.Objects.Find(this);
	if (Index != INDEX_NONE)
	{
		if (Statics.bIsTicking)
		{
			Statics.Objects[Index] = nullptr;
		}
		else
		{
			Statics.Objects.RemoveAt(Index);
			Statics.TickTypes.RemoveAt(Index);
		}
	}
}

int32 FTickableEditorObject::GetNumTickableObjects()
{
	FTickableEditorObjects& Statics = FTickableEditorObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	int32 Count = Statics.NewObjects.Num();
	for (FTickableEditorObject* Object : Statics.Objects)
	{
		Count += Object ? 1 : 0;
	}
	return Count;
}

void FTickableEditorObject::TickObjects(float DeltaSeconds)
{
	FTickableEditorObjects& Statics = FTickableEditorObjects::Get();
	std::unique_lock<std::recursive_mutex> Lock(Statics.Mutex);
	if (Statics.bIsTicking)
	{
		return;
	}
	for (FTickableEditorObject* NewObject : Statics.NewObjects)
	{
		const ETickableTickType TickType = NewObject->GetTickableTickType();
		if (TickType != ETickableTickType::Never)
		{
			Statics.Objects.Add(NewObject);
			Statics.TickTypes.Add(TickType);
		}
	}
	Statics.NewObjects.Reset();

	Statics.bIsTicking = true;
	const int32 Count = Statics.Objects.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTickableEditorObject* Object = Statics.Objects[Index];
		const ETickableTickType TickType = Statics.TickTypes[Index];
		if (!Object)
		{
			continue;
		}
		Lock.unlock();
		if (TickType == ETickableTickType::Always || Object->IsTickable())
		{
			Object->Tick(DeltaSeconds);
		}
		Lock.lock();
	}
	Statics.bIsTicking = false;

	for (int32 Index = Statics.Objects.Num() - 1; Index >= 0; --Index)
	{
		if (!Statics.Objects[Index])
		{
			Statics.Objects.RemoveAt(Index);
			Statics.TickTypes.RemoveAt(Index);
		}
	}
}
