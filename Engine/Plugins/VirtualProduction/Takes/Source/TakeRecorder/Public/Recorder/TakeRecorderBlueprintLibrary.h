#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Recorder/TakeRecorderParameters.h"
#include "TakeRecorderBlueprintLibrary.generated.h"

class ULevelSequence;
class UTakeMetaData;
class UTakeRecorder;
class UTakeRecorderPanel;
class UTakeRecorderSource;

DECLARE_DYNAMIC_DELEGATE(FOnTakeRecorderPanelChanged);
DECLARE_DYNAMIC_DELEGATE(FOnTakeRecorderStarted);
DECLARE_DYNAMIC_DELEGATE(FOnTakeRecorderStopped);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnTakeRecorderFinished, ULevelSequence*, SequenceAsset);
DECLARE_DYNAMIC_DELEGATE(FOnTakeRecorderCancelled);

/** The Take Recorder for scripts: the panel, the active recorder, and the recorders' events. */
UCLASS()
class TAKERECORDER_API UTakeRecorderBlueprintLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static bool IsTakeRecorderEnabled();

	/**
	 * Records a take into a new sequence made from LevelSequence with these sources and metadata; the recorder, or
	 * null (the reason logged) when it could not start.
	 */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static UTakeRecorder* StartRecording(ULevelSequence* LevelSequence, const TArray<UTakeRecorderSource*>& Sources, UTakeMetaData* MetaData, const FTakeRecorderParameters& Parameters);

	/** The parameters of a new take from the project's and the user's settings. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static FTakeRecorderParameters GetDefaultParameters();

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static bool IsRecording();

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static UTakeRecorder* GetActiveRecorder();

	/** Stops the active recorder, if any. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void StopRecording();

	/** Cancels the active recorder, if any. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void CancelRecording();

	/** The open Take Recorder panel; null when none is open. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static UTakeRecorderPanel* GetTakeRecorderPanel();

	/** The open Take Recorder panel, opening its tab when none is open. */
	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static UTakeRecorderPanel* OpenTakeRecorderPanel();

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void SetOnTakeRecorderPanelChanged(FOnTakeRecorderPanelChanged OnTakeRecorderPanelChanged);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void SetOnTakeRecorderStarted(FOnTakeRecorderStarted OnTakeRecorderStarted);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void SetOnTakeRecorderStopped(FOnTakeRecorderStopped OnTakeRecorderStopped);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void SetOnTakeRecorderFinished(FOnTakeRecorderFinished OnTakeRecorderFinished);

	UFUNCTION(BlueprintCallable, Category = "Take Recorder")
	static void SetOnTakeRecorderCancelled(FOnTakeRecorderCancelled OnTakeRecorderCancelled);

	/** Raises the Blueprint events of a recorder's course (the module binds these to every recorder). */
	static void OnTakeRecorderPanelChanged();
	static void OnTakeRecorderStarted();
	static void OnTakeRecorderStopped();
	static void OnTakeRecorderFinished(ULevelSequence* InSequenceAsset);
	static void OnTakeRecorderCancelled();
};
