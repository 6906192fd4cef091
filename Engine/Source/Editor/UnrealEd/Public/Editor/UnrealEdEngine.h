#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"
#include "UnrealEdEngine.generated.h"

/** The editor engine the editor process makes ("/Script/UnrealEd.UnrealEdEngine"); GUnrealEd while it runs. */
UCLASS(config = Engine, transient)
class UNREALED_API UUnrealEdEngine : public UEditorEngine
{
	GENERATED_BODY()

public:
	UUnrealEdEngine();

	void Init(IEngineLoop* InEngineLoop) override;
	void BeginDestroy() override;
};
