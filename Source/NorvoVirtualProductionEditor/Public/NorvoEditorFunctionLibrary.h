#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvoEditorFunctionLibrary.generated.h"

/** Blueprint access to the editor's side of the plugin. */
UCLASS()
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoEditorFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Is the editor in Play In Editor */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsInPlayInEditor();

	/** Runs the Reset Take Recorder script */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void NorvoResetTakeRecorder();

	/** Get the manager address currently set */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString GetRenderManagerAddress();
};
