#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "Templates/SubclassOf.h"
#include "UObject/GCObject.h"

class USubsystem;
class UDynamicSubsystem;

/**
 * The subsystems of one owner (the engine, later an editor or a world): one object of every non-abstract subclass of
 * the collection's base class whose default object agrees to be created. The collection keeps them alive.
 *
 * Dynamic subsystems follow their module: when a module starts after the collection was initialised, its subsystem
 * classes get their objects; when it shuts down, they are deinitialised and dropped.
 */
class ENGINE_API FSubsystemCollectionBase : public FGCObject
{
public:
	/** Makes sure that subsystem exists and is initialised; call it from a subsystem's Initialize to depend on another. */
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);

	template <typename TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;

	/** Creates the subsystems for the owner. */
	void Initialize(UObject* NewOuter);
	/** Deinitialises every subsystem, the last initialised first, and drops them. */
	void Deinitialize();
	bool IsInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	virtual ~FSubsystemCollectionBase();

protected:
	typedef UClass* (*FGetBaseType)();
	explicit FSubsystemCollectionBase(FGetBaseType InGetBaseType);

	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	const TArray<USubsystem*>& GetSubsystemArrayInternal(UClass* SubsystemClass) const;

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);
	void AddSubsystemsOfModule(FName ModuleName);
	void RemoveSubsystemsOfModule(FName ModuleName);
	static void HandleModulesChanged(FName ModuleName, EModuleChangeReason Reason);

	FGetBaseType GetBaseType;
	UObject* Outer = nullptr;
	/** Subsystems by class, in the order they were created. */
	TMap<UClass*, USubsystem*> SubsystemMap;
	/** Subsystems in the order their Initialize finished; shut-down goes backwards. */
	TArray<USubsystem*> InitializedSubsystems;
	mutable TMap<UClass*, TArray<USubsystem*>> SubsystemArrayCache;
	bool bPopulating = false;
};

/** A collection of the subsystems deriving from TBaseType. */
template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection()
		: FSubsystemCollectionBase(&TBaseType::StaticClass)
	{
	}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of<TBaseType, TSubsystemClass>::value, "the subsystem must derive from the collection's base class");
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass));
	}

	/** Every subsystem that is a SubsystemClass (including subclasses). */
	template <typename TSubsystemClass>
	const TArray<TSubsystemClass*>& GetSubsystemArray(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of<TBaseType, TSubsystemClass>::value, "the subsystem must derive from the collection's base class");
		const TArray<USubsystem*>& Array = GetSubsystemArrayInternal(SubsystemClass);
		return reinterpret_cast<const TArray<TSubsystemClass*>&>(Array);
	}
};
