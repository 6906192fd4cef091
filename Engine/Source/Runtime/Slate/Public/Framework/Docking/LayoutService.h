#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

/**
 * Saving and bringing back tab layouts: each layout is a line of the section "EditorLayouts" of a layout file (the
 * editor's EditorLayout.ini, or a layout saved under another name), keyed by the layout's name, its JSON written with
 * parentheses for braces.
 */
struct SLATE_API FLayoutSaveRestore
{
	/** The layout of DefaultLayout's name saved in the file; DefaultLayout when there is none or it cannot be read. */
	static TSharedRef<FTabManager::FLayout> LoadFromConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& DefaultLayout, const EOutputCanBeNullptr InPrimaryAreaOutputCanBeNullptr = EOutputCanBeNullptr::Never);
	/** Writes the layout into the file under its name. */
	static void SaveToConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& LayoutToSave);
	/** The section of a layout file that keeps what the layouts' viewports are, beside the layouts themselves. */
	static const FString& GetAdditionalLayoutConfigIni();
};
