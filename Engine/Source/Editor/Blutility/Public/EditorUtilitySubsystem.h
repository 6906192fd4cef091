#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "UObject/SoftObjectPath.h"
#include "EditorUtilitySubsystem.generated.h"

class UEditorUtilityWidgetBlueprint;

/** The editor's bookkeeping of editor utility panels: which blueprint each registered tab id opens. */
UCLASS()
class BLUTILITY_API UEditorUtilitySubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	UEditorUtilitySubsystem();

	/** Editor utility widgets that were open, so that the editor can bring them back. */
	UPROPERTY()
	TArray<FSoftObjectPath> LoadedUIs;

	/** Tab id → the blueprint whose tab it opens. */
	UPROPERTY()
	TMap<FName, UEditorUtilityWidgetBlueprint*> RegisteredTabs;

	/**
	 * Opens the tab registered under NewTabID in the level editor; false when no blueprint is registered under that id
	 * or the level editor has no tab manager.
	 */
	UFUNCTION(BlueprintCallable, Category = "Development|Editor")
	bool SpawnRegisteredTabByID(FName NewTabID);

	/** Whether a tab id is registered. */
	UFUNCTION(BlueprintCallable, Category = "Development|Editor")
	bool DoesTabExist(FName NewTabID);
};
