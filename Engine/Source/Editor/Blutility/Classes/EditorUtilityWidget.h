#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EditorUtilityWidget.generated.h"

/**
 * The widget of an editor utility panel: an editor utility widget blueprint's class derives from it and the panel's
 * tab holds one. The stand-in draws nothing; the object exists so that panels and their Blueprint events have one.
 */
UCLASS(Abstract, Blueprintable)
class BLUTILITY_API UEditorUtilityWidget : public UObject
{
	GENERATED_BODY()

public:
	UEditorUtilityWidget();

	/** Whether the widget runs something when its "Run" action is used. */
	UPROPERTY(Category = Config, EditDefaultsOnly, BlueprintReadWrite)
	bool bAutoRunDefaultAction = false;
};
