#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "EditorTestSubsystems.generated.h"

/** Logs its start and end, so tests see when the editor makes and ends it. */
UCLASS()
class UEditorTestSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
};
