#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Levels/NorvoLevels.h"
#include "Misc/Timecode.h"
#include "NorvoStatus.h"
#include "NorvoHeadlessFunctionLibrary.generated.h"

/**
 * The status of one engine as the master shows it: the engine's address and its status lights by name ("engine",
 * "tracking", "lens", "video", "sync", in that order), each 1 good, 0 warning and -1 error or not answering.
 */
USTRUCT(BlueprintType)
struct NORVOHEADLESS_API FEngineStatus
{
	GENERATED_BODY()

	UPROPERTY()
	FString Ip;

	UPROPERTY()
	TMap<FString, int32> Statuses;
};

/** The engine that answers and the followers it polls, in the order they first answered. */
USTRUCT(BlueprintType)
struct NORVOHEADLESS_API FStatuses
{
	GENERATED_BODY()

	UPROPERTY()
	FEngineStatus Master;

	UPROPERTY()
	TArray<FEngineStatus> Followers;
};

/**
 * What a remote controller may do with an engine, called through the engine's Remote Control web API at
 * "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary". Every function runs on the game thread.
 */
UCLASS(meta = (ClassGroupNames = "Norvo"))
class NORVOHEADLESS_API UNorvoHeadlessFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Configure the headless socket protocol */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Configure the headless socket protocol"))
	static bool ConfigureSocket(const FString& Address, int32 Port);

	/** Get engine status */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get engine status"))
	static FEngineStatus GetEngineStatus();

	/** Gets the current streaming levels and the persistent level */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Gets the current streaming levels and the persistent level"))
	static FLevels GetLevels();

	/** Get local ip address */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get local ip address"))
	static FString GetLocalIpAddress();

	/** Get all maps (levels) names */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get all maps (levels) names"))
	static TArray<FString> GetPersistentLevelsNames();

	/** Get Plugin version */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get Plugin version"))
	static FString GetPluginVersion();

	/** Get sub levels screen shots */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get sub levels screen shots"))
	static TArray<FString> GetScreenShots();

	/** Get tracking, lens, video, sync statuses */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get tracking, lens, video, sync statuses"))
	static FStatuses GetStatuses();

	/** Get remote engine status */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Get remote engine status"))
	static int32 GetStatusValue(FNorvoStatus Status);

	/** Gets time code */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Gets time code"))
	static FTimecode GetTimeCode();

	/** Check if InPlayInEditor */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Check if InPlayInEditor"))
	static bool IsInPlayInEditor();

	/** Check if Recorder is recording */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Check if Recorder is recording"))
	static bool IsRecording();

	/** Open Take Recorder */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Open Take Recorder"))
	static bool OpenTakeRecorder();

	/** Print to the output log */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Print to the output log"))
	static bool PrintToLog(const FString& Message);

	/** Resets Take Recorder */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Resets Take Recorder"))
	static bool ResetTakeRecorder();

	/** Send event to headless */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Send event to headless"))
	static bool SendSocketEvent(const FString& Event, const FString& Data);

	/** SetPersistentLevel or map from the Game StarterContent/Maps folder */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "SetPersistentLevel or map from the Game StarterContent/Maps folder"))
	static bool SetPersistentLevel(const FString& Map);

	/** Play/Stop in editor */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Play/Stop in editor"))
	static bool SetPlay(bool Play);

	/** Record/StopStop with take recorder */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Record/StopStop with take recorder"))
	static bool SetRecord(bool Record);

	/** set stream level */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "set stream level"))
	static bool SetStreamLevel(FString Level);

	/** Set Delegate */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Set Delegate"))
	static void SubscribeHeadlessBluePrint(UObject* InDelegate);

	/**
	 * Trigger blue print number. bFromOtherEngine marks a trigger that another engine forwarded: it reaches this
	 * engine's receiver but is not forwarded again, so engines that list each other never pass a trigger round.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Trigger blue print number", AdvancedDisplay = "bFromOtherEngine"))
	static bool TriggerBluePrint(int32 Value, bool bFromOtherEngine = false);

	/** Unset Delegate */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless", meta = (ToolTip = "Unset Delegate"))
	static void UnSubscribeHeadlessBluePrint();
};
