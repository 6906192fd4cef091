#include "Subsystems/SubsystemCollection.h"
#include "EngineLogs.h"
#include "Subsystems/Subsystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <algorithm>

namespace
{
	/** Initialised collections, so that modules loading later add their subsystems to them. Game thread only. */
	TArray<FSubsystemCollectionBase*>& GetInitializedCollections()
	{
		static TArray<FSubsystemCollectionBase*> Collections;
		return Collections;
	}

	/** Reflection puts the classes of module M into the package /Script/M. */
	bool IsClassOfModule(const UClass* Class, FName ModuleName)
	{
		return Class->GetOutermost()->GetName() == FString(TEXT("/Script/")) + ModuleName.ToString();
	}

	/**
	 * The library of a module that shut down stays mapped here, and its classes with it (a test process starts one
	 * engine after another); in a process of the engine they would be gone. They make no subsystem until their module
	 * loads again.
	 */
	bool IsClassOfShutDownModule(const UClass* Class)
	{
		const FString Package = Class->GetOutermost()->GetName();
		const FString ScriptPrefix(TEXT("/Script/"));
		return Package.StartsWith(ScriptPrefix) && FModuleManager::Get().HasModuleShutDown(FName(*Package.Mid(ScriptPrefix.Len())));
	}
}

FSubsystemCollectionBase::FSubsystemCollectionBase(FGetBaseType InGetBaseType)
	: GetBaseType(InGetBaseType)
{
}

FSubsystemCollectionBase::~FSubsystemCollectionBase()
{
	GetInitializedCollections().Remove(this);
}

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer)
	{
		UE_LOG(LogEngine, Warning, TEXT("The subsystem collection of %s is initialised already."), *GetNameSafe(Outer));
		return;
	}
	static bool bWatchingModules = false;
	if (!bWatchingModules)
	{
		bWatchingModules = true;
		FModuleManager::Get().OnModulesChanged().AddStatic(&FSubsystemCollectionBase::HandleModulesChanged);
	}

	Outer = NewOuter;
	bPopulating = true;
	TArray<UClass*> SubsystemClasses;
	GetDerivedClasses(GetBaseType(), SubsystemClasses, true);
	for (UClass* SubsystemClass : SubsystemClasses)
	{
		if (!IsClassOfShutDownModule(SubsystemClass))
		{
			AddAndInitializeSubsystem(SubsystemClass);
		}
	}
	bPopulating = false;
	GetInitializedCollections().AddUnique(this);
}

void FSubsystemCollectionBase::Deinitialize()
{
	GetInitializedCollections().Remove(this);
	// Later subsystems may depend on earlier ones (InitializeDependency), so they go first.
	for (int32 Index = InitializedSubsystems.Num() - 1; Index >= 0; --Index)
	{
		USubsystem* Subsystem = InitializedSubsystems[Index];
		Subsystem->Deinitialize();
		Subsystem->InternalOwningSubsystem = nullptr;
	}
	InitializedSubsystems.Reset();
	SubsystemMap.Reset();
	SubsystemArrayCache.Reset();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	if (!ensureMsgf(bPopulating, TEXT("InitializeDependency may only be called from a subsystem's Initialize.")))
	{
		return nullptr;
	}
	UClass* Class = SubsystemClass.Get();
	if (!Class || !Class->IsChildOf(GetBaseType()))
	{
		UE_LOG(LogEngine, Error, TEXT("%s is no subsystem of this collection."), *GetNameSafe(Class));
		return nullptr;
	}
	return AddAndInitializeSubsystem(Class);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	if (USubsystem* Existing = SubsystemMap.FindRef(SubsystemClass))
	{
		return Existing;
	}
	if (SubsystemClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	const USubsystem* Default = SubsystemClass->GetDefaultObject<USubsystem>();
	if (!Default || !Default->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	SubsystemMap.Add(SubsystemClass, Subsystem);
	SubsystemArrayCache.Reset();
	Subsystem->InternalOwningSubsystem = this;
	const bool bWasPopulating = bPopulating;
	bPopulating = true;
	Subsystem->Initialize(*this);
	bPopulating = bWasPopulating;
	InitializedSubsystems.Add(Subsystem);
	UE_LOG(LogEngine, Log, TEXT("Subsystem %s initialised for %s."), *SubsystemClass->GetName(), *GetNameSafe(Outer));
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	if (USubsystem* Subsystem = SubsystemMap.FindRef(SubsystemClass))
	{
		return Subsystem;
	}
	const TArray<USubsystem*>& Subsystems = GetSubsystemArrayInternal(SubsystemClass);
	return Subsystems.Num() > 0 ? Subsystems[0] : nullptr;
}

const TArray<USubsystem*>& FSubsystemCollectionBase::GetSubsystemArrayInternal(UClass* SubsystemClass) const
{
	if (const TArray<USubsystem*>* Cached = SubsystemArrayCache.Find(SubsystemClass))
	{
		return *Cached;
	}
	TArray<USubsystem*> Matches;
	for (const auto& Pair : SubsystemMap)
	{
		if (SubsystemClass && Pair.Key->IsChildOf(SubsystemClass))
		{
			Matches.Add(Pair.Value);
		}
	}
	return SubsystemArrayCache.Add(SubsystemClass, Matches);
}

void FSubsystemCollectionBase::AddSubsystemsOfModule(FName ModuleName)
{
	TArray<UClass*> SubsystemClasses;
	GetDerivedClasses(GetBaseType(), SubsystemClasses, true);
	bPopulating = true;
	for (UClass* SubsystemClass : SubsystemClasses)
	{
		if (SubsystemClass->IsChildOf(UDynamicSubsystem::StaticClass()) && IsClassOfModule(SubsystemClass, ModuleName))
		{
			AddAndInitializeSubsystem(SubsystemClass);
		}
	}
	bPopulating = false;
}

void FSubsystemCollectionBase::RemoveSubsystemsOfModule(FName ModuleName)
{
	for (int32 Index = InitializedSubsystems.Num() - 1; Index >= 0; --Index)
	{
		USubsystem* Subsystem = InitializedSubsystems[Index];
		UClass* SubsystemClass = Subsystem->GetClass();
		if (IsClassOfModule(SubsystemClass, ModuleName))
		{
			Subsystem->Deinitialize();
			Subsystem->InternalOwningSubsystem = nullptr;
			InitializedSubsystems.RemoveAt(Index);
			SubsystemMap.Remove(SubsystemClass);
			SubsystemArrayCache.Reset();
		}
	}
}

void FSubsystemCollectionBase::HandleModulesChanged(FName ModuleName, EModuleChangeReason Reason)
{
	// A copy: a subsystem's Initialize or Deinitialize may start or end a collection of its own.
	const TArray<FSubsystemCollectionBase*> Collections = GetInitializedCollections();
	for (FSubsystemCollectionBase* Collection : Collections)
	{
		if (Reason == EModuleChangeReason::ModuleLoaded)
		{
			Collection->AddSubsystemsOfModule(ModuleName);
		}
		else if (Reason == EModuleChangeReason::ModuleUnloaded)
		{
			Collection->RemoveSubsystemsOfModule(ModuleName);
		}
	}
}

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (USubsystem*& Subsystem : InitializedSubsystems)
	{
		Collector.AddReferencedObject(Subsystem);
	}
	for (auto& Pair : SubsystemMap)
	{
		Collector.AddReferencedObject(Pair.Value);
	}
}

FString FSubsystemCollectionBase::GetReferencerName() const
{
	return TEXT("FSubsystemCollectionBase");
}
