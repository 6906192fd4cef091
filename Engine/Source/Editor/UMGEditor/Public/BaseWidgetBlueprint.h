#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "BaseWidgetBlueprint.generated.h"

class UWidgetTree;

/** A Blueprint with a widget tree: what the designer made, copied into the class the Blueprint makes. */
UCLASS(Abstract)
class UMGEDITOR_API UBaseWidgetBlueprint : public UBlueprint
{
	GENERATED_BODY()

public:
	/** The widgets of the Blueprint, made in the designer; they live inside the tree. */
	UPROPERTY()
	UWidgetTree* WidgetTree = nullptr;
};
