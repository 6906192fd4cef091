#pragma once

#include "CoreMinimal.h"
#include "Exporters/FbxExportOption.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvoEditorFunctionLibrary.generated.h"

class ULevelSequence;
class UMovieSceneCapture;

/** Editor functions for the plugin's editor utility widgets. */
UCLASS(ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoEditorFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Kept for the widgets that call it; the render queue is fed by the render manager instead. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void AddTakeToEditorMoviePipelineRenderQueue(ULevelSequence* InTake);

	/** Helper to create a directory ouside of the project root */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool CreateDirectory(const FString DirectoryPath);

	/** Get default render settings */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static UMovieSceneCapture* GetCaptureSettings();

	/** Get default FBX options */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static UFbxExportOption* GetFbxOptions(const TEnumAsByte<EFbxExportCompatibility> ExportCompatibility);

	/** Get the manager address currently set */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString GetRenderManagerAddress();

	/** Check if the object has a valid world */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (WorldContext = "WorldContextObject"))
	static bool HasValidWorld(UObject* WorldContextObject);

	/** Is the editor in Play In Editor */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool IsInPlayInEditor();

	/** Runs the Reset Take Recorder script */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void NorvoResetTakeRecorder();

	/** Open the KynmarView window */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool OpenKynmarView();

	/** Log message to output log */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void PrintToOutputLog(FString Message);

	/** Log warning to output log */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void PrintWarningToOutputLog(FString Message);

	/** Log error to output log */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void PrintErrorToOutputLog(FString Message);

	/** Asks the render manager for its token again, after the user logged in anew. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void RenderManagerSetup();

	/** Whether StringA sorts after StringB, unit by unit and with case. */
	UFUNCTION(BlueprintPure, Category = "Game", meta = (DisplayName = "String > String", CompactNodeTitle = ">", Keywords = "Compare String Greater"))
	static bool SGreaterThan(FString StringA, FString StringB);

	/** Whether StringA sorts before StringB, unit by unit and with case. */
	UFUNCTION(BlueprintPure, Category = "Game", meta = (DisplayName = "String < String", CompactNodeTitle = "<", Keywords = "Compare String Less"))
	static bool SLessThan(FString StringA, FString StringB);
};
