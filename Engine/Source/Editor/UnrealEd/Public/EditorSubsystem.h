#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "EditorSubsystem.generated.h"

/**
 * A subsystem that lives as long as the editor: made when the editor engine starts (or when its module loads later),
 * deinitialised when the editor exits, before modules shut down. Reached with GEditor->GetEditorSubsystem<T>().
 */
UCLASS(Abstract)
class UNREALED_API UEditorSubsystem : public UDynamicSubsystem
{
	GENERATED_BODY()

public:
	UEditorSubsystem();
};
