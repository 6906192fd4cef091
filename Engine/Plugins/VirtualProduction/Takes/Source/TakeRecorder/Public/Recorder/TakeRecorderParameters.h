#pragma once

#include "CoreMinimal.h"
#include "TakeRecorderParameters.generated.h"

/** Whether a take records into a new sequence asset or into an existing sequence. */
UENUM(BlueprintType)
enum class ETakeRecorderMode : uint8
{
	RecordNewSequence,
	RecordIntoSequence,
};

/** The user's take settings. */
USTRUCT(BlueprintType)
struct TAKERECORDER_API FTakeRecorderUserParameters
{
	GENERATED_BODY()

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bMaximizeViewport = false;

	/** Seconds between the start request and the first recorded frame. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	float CountdownSeconds = 0.f;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	float EngineTimeDilation = 1.f;

	/** Stop when the sequence's playback range ends. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bStopAtPlaybackEnd = false;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bRemoveRedundantTracks = true;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	float ReduceKeysTolerance = 0.0001f;

	/** Write the recorded take to disk when it finishes. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bSaveRecordedAssets = false;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bAutoLock = true;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "User Settings")
	bool bAutoSerialize = false;
};

/** The project's take settings: where takes go and how they are recorded. */
USTRUCT(BlueprintType)
struct TAKERECORDER_API FTakeRecorderProjectParameters
{
	GENERATED_BODY()

	/** The folder under which takes are saved. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	FString RootTakeSaveDir = TEXT("/Game/Cinematics/Takes");

	/** The path of a take under the root: "{year}", "{month}", "{day}", "{slate}", "{take}", "{map}" are replaced. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	FString TakeSaveDir = TEXT("{year}-{month}-{day}/{slate}_{take}");

	/** The slate of a new take. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	FString DefaultSlate = TEXT("Scene");

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	bool bRecordSourcesIntoSubSequences = false;

	/** Record actors as possessables of the level rather than as spawnables of the take. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	bool bRecordToPossessable = false;

	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	bool bShowNotifications = true;

	/** The take's first frame is the timecode at its start (otherwise frame 0). */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Take Recorder")
	bool bStartAtCurrentTimecode = true;

	/** The long package path of a take: the root joined with the take's path. */
	FString GetTakeAssetPath() const { return RootTakeSaveDir / TakeSaveDir; }
};

/** Everything a take recorder is given. */
USTRUCT(BlueprintType)
struct TAKERECORDER_API FTakeRecorderParameters
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "Take Recorder")
	FTakeRecorderUserParameters User;

	UPROPERTY(BlueprintReadWrite, Category = "Take Recorder")
	FTakeRecorderProjectParameters Project;

	UPROPERTY(BlueprintReadWrite, Category = "Take Recorder")
	ETakeRecorderMode TakeRecorderMode = ETakeRecorderMode::RecordNewSequence;
};
