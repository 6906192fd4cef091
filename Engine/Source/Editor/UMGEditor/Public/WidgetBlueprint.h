#pragma once

#include "CoreMinimal.h"
#include "BaseWidgetBlueprint.h"
#include "WidgetBlueprint.generated.h"

/**
 * A user interface made in the designer. Loading it makes its class (a UWidgetBlueprintGeneratedClass deriving from
 * ParentClass, a user widget class) and gives that class a copy of the Blueprint's widget tree, which every widget of
 * the class copies in turn.
 */
UCLASS()
class UMGEDITOR_API UWidgetBlueprint : public UBaseWidgetBlueprint
{
	GENERATED_BODY()

public:
	UWidgetBlueprint();

	UClass* GetBlueprintClass() const override;
	void PostLoad() override;
};
