#include "EditorUtilityWidget.h"

UEditorUtilityWidget::UEditorUtilityWidget()
{
}
