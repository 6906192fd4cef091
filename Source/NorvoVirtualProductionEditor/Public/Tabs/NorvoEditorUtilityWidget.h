#pragma once

#include "CoreMinimal.h"
#include "EditorUtilityWidget.h"
#include "NorvoEditorUtilityWidget.generated.h"

/** The base class of the plugin's editor utility widgets, so that they can be told apart from the engine's. */
UCLASS(BlueprintType, config = Editor)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoEditorUtilityWidget : public UEditorUtilityWidget
{
	GENERATED_BODY()
};
