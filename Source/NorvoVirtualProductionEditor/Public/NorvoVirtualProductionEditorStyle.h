#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateStyle.h"

/**
 * The plugin's style set "NorvoVirtualProductionPluginStyle": the plugin icon as a medium brush (the toolbar combo
 * button, the Window menu) and a small one (the plugin's tabs).
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoVirtualProductionEditorStyle
{
public:
	/** Makes and registers the style set, once. */
	static void Initialize();
	/** Unregisters and releases the style set. */
	static void Shutdown();
	/** The style set; only between Initialize and Shutdown. */
	static const ISlateStyle& Get();
	static FName GetStyleSetName();

private:
	static TSharedRef<FSlateStyleSet> Create();

	static TSharedPtr<FSlateStyleSet> StyleInstance;
};
