#include "EditorSubsystem.h"

UEditorSubsystem::UEditorSubsystem()
{
}
