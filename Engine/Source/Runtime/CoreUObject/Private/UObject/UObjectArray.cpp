/*
 * Keeps the process-wide registry of objects. An index array built from fixed-size chunks holds,
 * per slot, an object, a serial number and internal flags. Hash tables find objects by outer, by
 * outer and name, and by name. Every function here that reads or changes the array or tables holds
 * the recursive mutex from GetObjectsLock, except IndexToItem. Freed indices are reused lowest
 * first, and a LiveObjects set answers whether a pointer is still registered.
 */
#include "UObjectInternal.h"

// The tables are made on first use and never destroyed: objects and weak pointers may be touched by static
// destructors of any module at process exit.

std::recursive_mutex& GetObjectsLock()
{
	// Recursive because code holding it calls functions here that lock again, such as
	// StaticConstructObject_Internal calling MakeUniqueObjectName.
	static std::recursive_mutex* Lock = new std::recursive_mutex();
	return *Lock;
}

FUObjectArray& FUObjectArray::Get()
{
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::AllocateIndex(UObject* Object)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	int32 Index;
	if (FreeIndices.Num() > 0)
	{
		// The lowest free slot first: objects made one after another (the actors of a map as it loads) keep that
		// order in the array, which the lookups that walk it report, however many were collected before.
		if (!bFreeIndicesSorted)
		{
			// Sorted descending so Pop, which takes the last element, gives the smallest index.
			// Example: free {7, 2, 5} sorts to {7, 5, 2} and Pop gives 2. FreeIndex clears the
			// flag whenever it adds an index.
			FreeIndices.Sort([](int32 A, int32 B) { return A > B; });
			bFreeIndicesSorted = true;
		}
		Index = FreeIndices.Pop();
	}
	else
	{
		// With no free slot, the next index is appended. Index N lives in chunk N / ChunkSize at
		// slot N % ChunkSize, and that chunk is allocated on its first use.
		Index = NumSlots;
		const int32 Chunk = Index / ChunkSize;
		checkf(Chunk < MaxChunks, TEXT("Too many objects: the object array holds at most %d"), MaxChunks * ChunkSize);
		if (Chunks[Chunk] == nullptr)
		{
			Chunks[Chunk] = new FUObjectItem[ChunkSize];
		}
		++NumSlots;
	}
	FUObjectItem& Item = Chunks[Index / ChunkSize][Index % ChunkSize];
	Item.Object = Object;
	Item.SerialNumber = NextSerialNumber++;
	// Keeps the next serial number positive, so a filled slot never has the 0 that FreeIndex
	// writes into empty ones.
	if (NextSerialNumber <= 0)
	{
		NextSerialNumber = 1;
	}
	Item.Flags = EInternalObjectFlags::None;
	++NumObjects;
	LiveObjects.insert(Object);
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	FUObjectItem* Item = IndexToItem(Index);
	// Out-of-range or already empty indices are ignored, so freeing the same index twice has no
	// effect.
	if (Item == nullptr || Item->Object == nullptr)
	{
		return;
	}
	LiveObjects.erase(Item->Object);
	Item->Object = nullptr;
	Item->SerialNumber = 0;
	Item->Flags = EInternalObjectFlags::None;
	--NumObjects;
	FreeIndices.Add(Index);
	bFreeIndicesSorted = false;
}

FUObjectItem* FUObjectArray::IndexToItem(int32 Index) const
{
	// Does not lock and may return an empty slot. The pointer stays usable because this code never
	// deletes a chunk.
	if (Index < 0 || Index >= NumSlots)
	{
		return nullptr;
	}
	return &Chunks[Index / ChunkSize][Index % ChunkSize];
}

bool FUObjectArray::IsLiveObject(const UObject* Object) const
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// Compares pointers only, so a new object placed at a freed object's address counts as live.
	return LiveObjects.count(Object) != 0;
}

void FUObjectArray::GetAllObjects(TArray<UObject*>& OutObjects) const
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	OutObjects.Reset();
	// Fills OutObjects in index order with empty slots skipped; NumObjects counts the filled
	// slots, so the reserve fits exactly.
	OutObjects.Reserve(NumObjects);
	for (int32 Index = 0; Index < NumSlots; ++Index)
	{
		if (UObject* Object = Chunks[Index / ChunkSize][Index % ChunkSize].Object)
		{
			OutObjects.Add(Object);
		}
	}
}

FUObjectHashTables& FUObjectHashTables::Get()
{
	static FUObjectHashTables* Tables = new FUObjectHashTables();
	return *Tables;
}

void FUObjectHashTables::Add(UObject* Object)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// Every object goes into ByOuter, but only named objects enter the two name tables.
	// ByOuterAndName holds one object per key, so a later Add with the same key overwrites it,
	// while ByName keeps every entry.
	ByOuter[Object->GetOuter()].insert(Object);
	const FName Name = Object->GetFName();
	if (Name.IsNone())
	{
		return;
	}
	ByOuterAndName[FOuterNameKey{Object->GetOuter(), Name.GetComparisonIndex()}] = Object;
	ByName.emplace(Name.GetComparisonIndex(), Object);
}

void FUObjectHashTables::Remove(UObject* Object)
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// The keys are rebuilt from the object's current outer and name, so this must run before
	// either changes from what Add saw.
	auto Inside = ByOuter.find(Object->GetOuter());
	if (Inside != ByOuter.end())
	{
		Inside->second.erase(Object);
		if (Inside->second.empty())
		{
			ByOuter.erase(Inside);
		}
	}
	const FName Name = Object->GetFName();
	if (Name.IsNone())
	{
		return;
	}
	auto Found = ByOuterAndName.find(FOuterNameKey{Object->GetOuter(), Name.GetComparisonIndex()});
	// Erased only if the entry still points at this object, so removing a replaced object leaves
	// its successor findable.
	if (Found != ByOuterAndName.end() && Found->second == Object)
	{
		ByOuterAndName.erase(Found);
	}
	auto Range = ByName.equal_range(Name.GetComparisonIndex());
	for (auto It = Range.first; It != Range.second; ++It)
	{
		if (It->second == Object)
		{
			ByName.erase(It);
			break;
		}
	}
}

UObject* FUObjectHashTables::FindInOuter(const UObject* Outer, FName Name) const
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// Returns null when no object is registered under this outer and name.
	auto Found = ByOuterAndName.find(FOuterNameKey{Outer, Name.GetComparisonIndex()});
	return Found != ByOuterAndName.end() ? Found->second : nullptr;
}

void FUObjectHashTables::FindByName(FName Name, TArray<UObject*>& OutObjects) const
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	// Appends to OutObjects without clearing it.
	auto Range = ByName.equal_range(Name.GetComparisonIndex());
	for (auto It = Range.first; It != Range.second; ++It)
	{
		OutObjects.Add(It->second);
	}
}

void FUObjectHashTables::FindWithOuter(const UObject* Outer, bool bNested, TArray<UObject*>& OutObjects) const
{
	std::lock_guard<std::recursive_mutex> Guard(GetObjectsLock());
	const int32 First = OutObjects.Num();
	auto AddInside = [this, &OutObjects](const UObject* Of)
	{
		auto Inside = ByOuter.find(Of);
		if (Inside != ByOuter.end())
		{
			for (UObject* Object : Inside->second)
			{
				OutObjects.Add(Object);
			}
		}
	};
	AddInside(Outer);
	// Breadth-first: the loop reads OutObjects from First while AddInside appends to it, so each
	// found object's contents are added in turn. Without bNested only direct contents are added,
	// and entries present before the call are left alone.
	for (int32 Index = First; bNested && Index < OutObjects.Num(); ++Index)
	{
		AddInside(OutObjects[Index]);
	}
}
