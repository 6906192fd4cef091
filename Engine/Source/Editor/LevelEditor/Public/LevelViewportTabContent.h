#pragma once

#include "CoreMinimal.h"
#include "EditorViewportTabContent.h"

/**
 * The content of a viewport tab of the level editor. Its panes are level viewports: the default type is the viewport
 * the factory function of Initialize makes; the other types are those registered with the level editor module
 * (FLevelEditorModule::RegisterViewportType), each pane switched to one by the type's activation command.
 */
class LEVELEDITOR_API FLevelViewportTabContent : public FEditorViewportTabContent
{
public:
	~FLevelViewportTabContent() override;

	void Initialize(AssetEditorViewportFactoryFunction Func, TSharedPtr<SDockTab> InParentTab, const FString& InLayoutString) override;

protected:
	TSharedPtr<FAssetEditorViewportLayout> FactoryViewportLayout(bool bIsSwitchingLayouts) override;
};
