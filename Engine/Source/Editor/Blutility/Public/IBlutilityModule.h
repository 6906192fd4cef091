#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FWorkspaceItem;
class UBlueprint;
class UEditorUtilityWidgetBlueprint;

/** The editor utility module ("Blutility"): editor utility blueprints and the panels they make. */
class IBlutilityModule : public IModuleInterface
{
public:
	/** Whether the Blueprint is an editor utility. */
	virtual bool IsEditorUtilityBlueprint(const UBlueprint* Blueprint) const = 0;

	/** The Window-menu group that lists editor utility widget tabs. */
	virtual TSharedPtr<FWorkspaceItem> GetMenuGroup() const = 0;

	/** Adds the blueprint to the editor utility widgets the editor brings back. */
	virtual void AddLoadedScriptUI(UEditorUtilityWidgetBlueprint* InBlueprint) = 0;
	virtual void RemoveLoadedScriptUI(UEditorUtilityWidgetBlueprint* InBlueprint) = 0;
};
