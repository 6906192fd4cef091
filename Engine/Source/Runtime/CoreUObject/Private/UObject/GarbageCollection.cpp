#include "UObject/GarbageCollection.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObjectInternal.h"
#include <shared_mutex>

namespace
{
	/** Guards hold it shared; a collection holds it exclusively. */
	std::shared_mutex& GetGCLock()
	{
		static std::shared_mutex* Lock = new std::shared_mutex();
		return *Lock;
	}

	thread_local int32 GGuardDepth = 0;
	bool GIsCollecting = false;
	int32 GCollectionCount = 0;

	std::recursive_mutex& GetReferencersLock()
	{
		static std::recursive_mutex* Lock = new std::recursive_mutex();
		return *Lock;
	}

	TArray<FGCObject*>& GetReferencers()
	{
		static TArray<FGCObject*>* Referencers = new TArray<FGCObject*>();
		return *Referencers;
	}

	/**
	 * Marks what it is handed as reachable and queues it for a look at its own references. A reference to an
	 * object marked pending kill does not keep it, and is cleared, as the engine's collector clears them.
	 */
	class FReachabilityCollector : public FReferenceCollector
	{
	public:
		explicit FReachabilityCollector(TArray<uint8>& InReachable)
			: Reachable(InReachable)
		{
		}

		void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject, const FProperty* InReferencingProperty) override
		{
			if (InObject == nullptr)
			{
				return;
			}
			if (!FUObjectArray::Get().IsLiveObject(InObject))
			{
				// A stale pointer (the object went in an earlier collection): never followed.
				InObject = nullptr;
				return;
			}
			if (InObject->IsPendingKill())
			{
				InObject = nullptr;
				return;
			}
			Mark(InObject);
		}

		/** Marks unconditionally (roots, outers). */
		void Mark(UObject* Object)
		{
			if (Object == nullptr)
			{
				return;
			}
			const int32 Index = (int32)Object->GetUniqueID();
			if (Index >= 0 && Index < Reachable.Num() && !Reachable[Index])
			{
				Reachable[Index] = 1;
				Pending.Add(Object);
			}
		}

		void ProcessPending()
		{
			while (Pending.Num() > 0)
			{
				UObject* Object = Pending.Pop();
				// An object keeps its outer and its class.
				Mark(Object->GetOuter());
				Mark(Object->GetClass());
				if (UClass* Class = Object->GetClass())
				{
					AddPropertyReferences(Class, Object, Object);
					Class->CallAddReferencedObjects(Object, *this);
				}
			}
		}

	private:
		TArray<uint8>& Reachable;
		TArray<UObject*> Pending;
	};

	void CollectGarbageInternal(EObjectFlags KeepFlags)
	{
		GIsCollecting = true;
		FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Broadcast();

		std::unique_lock<std::recursive_mutex> ObjectsGuard(GetObjectsLock());
		FUObjectArray& Array = FUObjectArray::Get();
		TArray<UObject*> Objects;
		Array.GetAllObjects(Objects);

		TArray<uint8> Reachable;
		Reachable.SetNumZeroed(Array.GetNumSlots());
		FReachabilityCollector Collector(Reachable);

		// Roots: the root set, the classes' default objects (not those a class let go of), types, objects with the
		// keep flags, and objects being made.
		const EInternalObjectFlags KeepInternal = EInternalObjectFlags::RootSet | EInternalObjectFlags::GarbageCollectionKeepFlags;
		for (UObject* Object : Objects)
		{
			const bool bCurrentClassDefaults = Object->HasAnyFlags(RF_ClassDefaultObject) && Object->GetClass() && Object->GetClass()->GetDefaultObject(false) == Object;
			if (Object->HasAnyInternalFlags(KeepInternal) || Object->HasAnyFlags(KeepFlags) || bCurrentClassDefaults)
			{
				Collector.Mark(Object);
			}
		}
		{
			std::lock_guard<std::recursive_mutex> ReferencersGuard(GetReferencersLock());
			for (FGCObject* Referencer : GetReferencers())
			{
				Referencer->AddReferencedObjects(Collector);
			}
		}
		Collector.ProcessPending();

		TArray<UObject*> Unreachable;
		for (UObject* Object : Objects)
		{
			const int32 Index = (int32)Object->GetUniqueID();
			if (!Reachable[Index])
			{
				Object->SetInternalFlags(EInternalObjectFlags::Unreachable);
				Unreachable.Add(Object);
			}
		}
		// Weak pointers already read null for unreachable objects; destruction follows in order.
		for (UObject* Object : Unreachable)
		{
			Object->ConditionalBeginDestroy();
		}
		for (UObject* Object : Unreachable)
		{
			Object->ConditionalFinishDestroy();
		}
		// Instances go before the classes they were made from: an object's destructor still reads its class (a
		// generated class and its default object can become unreachable in the same collection).
		TArray<UObject*> Classes;
		for (UObject* Object : Unreachable)
		{
			if (Object->IsA(UClass::StaticClass()))
			{
				Classes.Add(Object);
			}
			else
			{
				delete Object;
			}
		}
		for (UObject* Class : Classes)
		{
			delete Class;
		}
		++GCollectionCount;
		UE_LOG(LogGarbage, Verbose, TEXT("Collected %d objects, %d remain"), Unreachable.Num(), Array.GetNumObjects());
		ObjectsGuard.unlock();

		GIsCollecting = false;
		FCoreUObjectDelegates::GetPostGarbageCollect().Broadcast();
	}
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	if (!IsInGameThread())
	{
		UE_LOG(LogGarbage, Error, TEXT("CollectGarbage is for the game thread only; the request from another thread is ignored"));
		return;
	}
	if (GIsCollecting)
	{
		return;
	}
	if (GGuardDepth > 0)
	{
		UE_LOG(LogGarbage, Log, TEXT("Garbage collection skipped: this thread holds an FGCScopeGuard"));
		return;
	}
	if (UObjectInternal::IsConstructingObject())
	{
		// The object under construction is not referenced by anything yet and would be swept half-built.
		UE_LOG(LogGarbage, Warning, TEXT("Garbage collection skipped: requested while an object is being constructed"));
		return;
	}
	std::unique_lock<std::shared_mutex> Lock(GetGCLock());
	CollectGarbageInternal(KeepFlags);
}

bool TryCollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	if (!IsInGameThread() || GIsCollecting || GGuardDepth > 0 || UObjectInternal::IsConstructingObject())
	{
		return false;
	}
	std::unique_lock<std::shared_mutex> Lock(GetGCLock(), std::try_to_lock);
	if (!Lock.owns_lock())
	{
		return false;
	}
	CollectGarbageInternal(KeepFlags);
	return true;
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

bool IsGarbageCollectionLocked()
{
	if (GGuardDepth > 0)
	{
		return true;
	}
	if (GetGCLock().try_lock())
	{
		GetGCLock().unlock();
		return false;
	}
	return true;
}

int32 GetGarbageCollectionCount()
{
	return GCollectionCount;
}

FGCScopeGuard::FGCScopeGuard()
{
	if (GGuardDepth++ == 0)
	{
		GetGCLock().lock_shared();
	}
}

FGCScopeGuard::~FGCScopeGuard()
{
	if (--GGuardDepth == 0)
	{
		GetGCLock().unlock_shared();
	}
}

// Referencers

FGCObject::FGCObject()
{
	std::lock_guard<std::recursive_mutex> Guard(GetReferencersLock());
	GetReferencers().Add(this);
}

FGCObject::FGCObject(const FGCObject& Other)
	: FGCObject()
{
}

FGCObject::~FGCObject()
{
	std::lock_guard<std::recursive_mutex> Guard(GetReferencersLock());
	GetReferencers().RemoveSingle(this);
}

void FGCObject::ForEachReferencer(TFunctionRef<void(FGCObject*)> Operation)
{
	std::lock_guard<std::recursive_mutex> Guard(GetReferencersLock());
	TArray<FGCObject*> Copy = GetReferencers();
	for (FGCObject* Referencer : Copy)
	{
		Operation(Referencer);
	}
}

void FReferenceCollector::AddPropertyReferences(const UStruct* Struct, void* Container, const UObject* ReferencingObject)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (It->ContainsObjectReference())
		{
			It->AddReferencedObjectsInValue(It->ContainerPtrToValuePtr<void>(Container), *this, ReferencingObject);
		}
	}
}

void FReferenceCollector::AddReferencedObjects(const UScriptStruct*& ScriptStruct, void* StructMemory, const UObject* ReferencingObject, const FProperty* ReferencingProperty)
{
	if (ScriptStruct && StructMemory)
	{
		AddPropertyReferences(ScriptStruct, StructMemory, ReferencingObject);
		if (ScriptStruct->GetCppStructOps() && ScriptStruct->GetCppStructOps()->HasAddStructReferencedObjects())
		{
			ScriptStruct->GetCppStructOps()->AddStructReferencedObjects(StructMemory, *this);
		}
	}
}
