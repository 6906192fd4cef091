#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "EngineTestSubsystems.generated.h"

/** Initialised before the subsystem that depends on it, deinitialised after it. */
UCLASS()
class UEngineTestDependencySubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
};

UCLASS()
class UEngineTestSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
};

/** Declines to be created. */
UCLASS()
class UEngineTestDeclinedSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
};

/** Abstract: never created itself. */
UCLASS(Abstract)
class UEngineTestAbstractSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
};
