#include "NorvoEditorFunctionLibrary.h"

#include "INorvoVirtualProductionEditor.h"

bool UNorvoEditorFunctionLibrary::IsInPlayInEditor()
{
	return INorvoVirtualProductionEditor::Get().IsPlayInEditor();
}

void UNorvoEditorFunctionLibrary::NorvoResetTakeRecorder()
{
	INorvoVirtualProductionEditor::Get().ResetTakeRecorder();
}

FString UNorvoEditorFunctionLibrary::GetRenderManagerAddress()
{
	return INorvoVirtualProductionEditor::Get().GetRenderManagerAddress();
}
