#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"
#include "UObject/Object.h"
#include "NorvoRecorder.generated.h"

/**
 * The runtime's single take recorder. It starts the studio's disk recorders with a clip name that carries the take's
 * start timecode and collects the extra take-metadata lines of the running take.
 */
UCLASS(Transient, BlueprintType)
class NORVOVIRTUALPRODUCTION_API UNorvoRecorder : public UObject
{
	GENERATED_BODY()

public:
	UNorvoRecorder();

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Norvo Recorder", Keywords = "Norvo Recorder"))
	static UNorvoRecorder* Get();

	bool IsTakeRecording() const { return IsRecording; }

	/**
	 * Stores the take's start timecode, moved by the project's take timecode offset, and starts the disk recorders
	 * under a clip name that carries it. Only while a take runs.
	 */
	void SetTakeTimecode(FTimecode TakeTimecode);

	/** Adds a "camera|data" line to the running take's metadata. */
	void AddTakeMetaData(const FString& CameraName, const FString& Data);

	const TArray<FString>& GetExtraTakeMetaData() const { return ExtraTakeMetaData; }
	const FString& GetNextFilename() const { return NextFilename; }
	const FString& GetTakesDirectory() const { return TakesDirectory; }
	const FString& GetLastTimecode() const { return LastTimecode; }

	/** Clip name last accepted by the disk recorders. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString LastFilename;

	/** The local date as year-month-day, or empty when the engine's date text cannot be read. */
	static FString SafeDate();
	/** Timecode text usable in a file name: ":" and ";" become "-". */
	static FString SafeTimecodeString(const FString& Timecode);

protected:
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	bool IsRecording = false;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	int32 LastIndex = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString FilenamePrefix = TEXT("Scene");

	/** Name of the take the Take Recorder panel is about to record: slate, "_", take number. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString NextFilename = TEXT("Scene_1_0001");

	UPROPERTY(Category = "Norvo")
	FString SequenceDirectory = TEXT("/Game/Cinematics/Sequences/RecordedSequence");

	/** Package folder where the Take Recorder panel writes the takes of the day. */
	UPROPERTY(Category = "Norvo")
	FString TakesDirectory;

	/** Start timecode of the current or last take. */
	UPROPERTY(Category = "Norvo")
	FString LastTimecode = TEXT("00:00:00:00");

	void SetTakesDirectory();
	/** Connects the disk recorders listed in the settings; the only other place that does is the editor's command. */
	void ConnectRecordersFromSettings();
	void RecorderConnectCallback(bool bSuccess, const char* Message);
	void RecordAllCallback(bool bSuccess, const char* Message);

	/** Each "camera|data"; emptied when a take starts. */
	TArray<FString> ExtraTakeMetaData;
};
