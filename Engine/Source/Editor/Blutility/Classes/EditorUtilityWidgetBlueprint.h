#pragma once

#include "CoreMinimal.h"
#include "WidgetBlueprint.h"
#include "EditorUtilityWidgetBlueprint.generated.h"

class FSpawnTabArgs;
class SDockTab;
class UEditorUtilityWidget;

/**
 * A widget Blueprint that makes an editor panel: its class derives from UEditorUtilityWidget, and SpawnEditorUITab
 * makes a tab that shows a new widget of that class. Tab managers register it under its registration name.
 */
UCLASS()
class BLUTILITY_API UEditorUtilityWidgetBlueprint : public UWidgetBlueprint
{
	GENERATED_BODY()

public:
	UEditorUtilityWidgetBlueprint();

	/** A tab holding a new widget of this Blueprint's class; the tab's closing lets the widget go. */
	TSharedRef<SDockTab> SpawnEditorUITab(const FSpawnTabArgs& SpawnTabArgs);

	/** The widget of the open tab, or null. */
	UEditorUtilityWidget* GetCreatedWidget() const { return CreatedUMGWidget; }

	FName GetRegistrationName() const { return RegistrationName; }
	void SetRegistrationName(FName InRegistrationName) { RegistrationName = InRegistrationName; }

	/** The tab's widget went away with its tab. */
	void UpdateRespawnListIfNeeded(TSharedRef<SDockTab> TabBeingClosed);

private:
	UEditorUtilityWidget* CreateUtilityWidget();

	UPROPERTY(Transient)
	UEditorUtilityWidget* CreatedUMGWidget = nullptr;

	FName RegistrationName;
};
