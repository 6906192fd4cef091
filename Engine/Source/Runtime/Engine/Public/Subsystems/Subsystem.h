#pragma once

#include "CoreMinimal.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

/**
 * An object the engine makes for its owner (the engine, an editor, a world) because its class exists: one per
 * non-abstract subclass, created with the owner and deinitialised with it.
 */
UCLASS(Abstract)
class ENGINE_API USubsystem : public UObject
{
	GENERATED_BODY()

public:
	USubsystem();

	/** Asked of the class default object before an object of the class is made for Outer. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
	virtual void Initialize(FSubsystemCollectionBase& Collection) {}
	virtual void Deinitialize() {}

private:
	friend class FSubsystemCollectionBase;
	FSubsystemCollectionBase* InternalOwningSubsystem = nullptr;
};

/** A subsystem whose objects come and go with the module that holds its class. */
UCLASS(Abstract)
class ENGINE_API UDynamicSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	UDynamicSubsystem();
};
