#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "EditorUtilityWidget.generated.h"

/**
 * The widget of an editor utility panel: an editor utility widget blueprint's class derives from it and the panel's
 * tab shows one, made in the editor's world.
 */
UCLASS(Abstract, Blueprintable)
class BLUTILITY_API UEditorUtilityWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UEditorUtilityWidget();

	/** Whether the widget runs something when its "Run" action is used. */
	UPROPERTY(Category = Config, EditDefaultsOnly, BlueprintReadWrite)
	bool bAutoRunDefaultAction = false;
};
