#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"
#include "UObject/Object.h"
#include "NorvoRecorder.generated.h"

class FNorvoSavedTakesLister;
class IAssetRegistry;
class UAnimSequenceBase;
class ULevelSequence;
class UNorvoVirtualProductionSettings;

/**
 * The runtime's single take recorder. One call toggles a take: it starts or stops the editor's Take Recorder panel,
 * tells the other engines of the stage, starts and stops the studio's disk recorders under a clip name that carries
 * the take's start timecode, calls the remote-render hooks, and at the end of a take saves the recorded level sequence
 * under its start-timecode name with the take's metadata. Game thread only.
 */
UCLASS(Transient, BlueprintType)
class NORVOVIRTUALPRODUCTION_API UNorvoRecorder : public UObject
{
	GENERATED_BODY()

public:
	UNorvoRecorder();
	virtual void BeginDestroy() override;

	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Norvo Recorder", Keywords = "Norvo Recorder"))
	static UNorvoRecorder* Get();

	/** Starts a take when none runs, else stops the running one; false when the maker's library is not connected or the start or stop failed. */
	bool StartStopRecordActors(const FTimecode& Timecode, bool bFailRemoteRender);
	bool StartStopRecordActor(const FTimecode& Timecode, bool bFailRemoteRender) { return StartStopRecordActors(Timecode, bFailRemoteRender); }
	/** Starts a take; false (and said) when one runs already. */
	bool StartRecordActor(const FTimecode& Timecode, bool bFailRemoteRender);
	/** Stops the running take; false (and said) when none runs. */
	bool StopRecordActor(bool bFailRemoteRender);

	bool IsTakeRecording() const { return IsRecording; }

	/**
	 * The Take Recorder cancelled the running take (its CancelRecording, its panel): the take ends here too, with
	 * nothing saved. The disk recorders and the other engines stop as at a stop, a remote render's recording is failed,
	 * and the next start begins a new take. Called by the editor module, which watches the Take Recorder.
	 */
	void EndCancelledTake();

	/**
	 * Counts the takes started: a camera tells a new take from the one it already gave a start timecode by it, even
	 * when the two follow each other without an idle frame between.
	 */
	uint32 GetTakeSerial() const { return TakeSerial; }

	/**
	 * Stores the take's start timecode, moved by the project's take timecode offset, and starts the disk recorders
	 * under a clip name that carries it. Only while a take runs.
	 */
	void SetTakeTimecode(FTimecode TakeTimecode);

	/** Adds a "camera|data" line to the running take's metadata. */
	void AddTakeMetaData(const FString& CameraName, const FString& Data);

	/**
	 * Points every camera cut of a saved take at its camera: the first camera spawnable whose name is CameraName
	 * (any camera when it is empty). The animations are accepted and left alone. False for a null sequence.
	 */
	static bool FixSequence(ULevelSequence*& Sequence, const FString& CameraName, TArray<UAnimSequenceBase*>& Animations);

	const TArray<FString>& GetExtraTakeMetaData() const { return ExtraTakeMetaData; }
	const FString& GetNextFilename() const { return NextFilename; }
	const FString& GetTakesDirectory() const { return TakesDirectory; }
	const FString& GetLastTimecode() const { return LastTimecode; }

	/** Clip name with which the disk recorders accepted the running (or last) take; empty when they did not. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString LastFilename;

	/** The local date as year-month-day, or empty when the engine's date text cannot be read. */
	static FString SafeDate();
	/** Timecode text usable in a file name: ":" and ";" become "-". */
	static FString SafeTimecodeString(const FString& Timecode);
	/** A take number as the Take Recorder writes it in a take's name: at least two digits. */
	static FString GetTakeName(int32 TakeNumber);
	/**
	 * Text usable whole in a take's name, its package and its file: every character that a package, object or file
	 * name cannot hold ("/" and control characters among them) becomes "_".
	 */
	static FString SafeNameString(const FString& Text);
	/**
	 * The slate as a take's names carry it: SafeNameString's form, cut to its first 64 bytes of UTF-8 (never inside a
	 * character), so that every file named after the take fits a file name on every platform. Two slates that differ
	 * only past the cut give takes the same name, which the Take Recorder and the save number ("_2") as for any name
	 * taken. The take's metadata keeps the slate as typed.
	 */
	static FString SafeSlateString(const FString& Slate);
	/** A take's name (slate and take number, as the Take Recorder gave it) in SafeSlateString's form and bounds. */
	static FString SafeTakeNameString(const FString& TakeName);
	/**
	 * The name a saved take's files carry (its metadata text files, its rendered frames): its own name in SafeNameString's
	 * form. A take this build saves is named so already; one an earlier build saved may hold a character no file name
	 * can be written with (a control character of its slate), and its files are named as a new take's would be.
	 */
	static FString GetTakeFilesName(const FString& SavedTakeName);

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

	bool StartRecording(const FTimecode& Timecode);
	/** Starts the Take Recorder and tells the other engines; false, before telling them, when it started no take. */
	bool StartRecord();
	bool StopRecording(bool bFailRemoteRender);
	/** Stops the disk recorders and, on a master that broadcasts records, the other engines' takes. */
	void StopDiskRecordersAndOtherEngines(const UNorvoVirtualProductionSettings* Settings);
	/** The end of a stopped take: finds, copies and saves its sequence; the saved copy, or null (said) when it failed. */
	ULevelSequence* SaveTake();
	/** An orderly exit stops and saves the running take, as a stop would, and writes the takes that could not be written before. */
	void OnEnginePreExit();

	// Naming and saving
	bool FindNextFilename();
	void SetTakesDirectory();
	/** From now on the running take is known by the name and folder the Take Recorder gave its sequence. */
	void FollowRecordedTake(const UObject& Take);
	/**
	 * Lets the asset registry read the takes another engine of this project saved into the day's folder, so that take
	 * numbers move past them: at the day's first start this engine lists the folder, and later starts take what the
	 * listing begun after the previous take's save found new. So a day of takes costs a start what its first did.
	 */
	void ScanSavedTakes();
	/** Begins listing the day's folder of saved takes on a worker thread, for the next start. */
	void ListSavedTakes();
	/** The day's folder of saved takes on disk, ending in "/". */
	static bool GetSavedTakesFolderOnDisk(FString& OutFolder);
	/** Whether the stopped take recorded anything; when not, an error says why. */
	bool HasRecordedFrames(const IAssetRegistry& AssetRegistry) const;
	/** "Takes/" and the date: the folder under the project's content where takes are saved. */
	static FString GetSavedTakesFolder();
	/** Name, or the first of Name_2, Name_3, ... that no package in PackagePath has, in memory or on disk. */
	static FString FindFreeTakeName(const FString& PackagePath, const FString& Name);
	/** FindFreeTakeName, with a Warning when Name is taken. */
	static FString GetFreeTakeName(const FString& PackagePath, const FString& Name);
	/** A saved take's name without the number a name taken got ("_2"): the name the next free one is counted from. */
	static FString GetTakeNameBeforeNumber(const FString& SavedName);
	/**
	 * After another engine saved a take under this take's name (its file LostFile) while this one was saving: renames
	 * the take and its package to the next free name, and lets the registry know both takes. False (said) when it cannot.
	 */
	bool MoveToNextFreeName(ULevelSequence& Take, const FString& LostFile);
	/** The level sequence at ObjectPath, found in memory or loaded; null (said) when there is none. */
	ULevelSequence* GetLevelSequence(FString ObjectPath);
	/** Copies the recorded take under its start-timecode name, gives it its metadata and writes it to disk. */
	bool SaveMainAsset(ULevelSequence*& OutSequence);
	/**
	 * Writes a take's copy to its file under Content, with its metadata text files, and says where; false (said) when
	 * the file could not be written: the copy then stays in memory, dirty, in UnsavedTakes. The file never replaces
	 * another: a take another engine saved under the same name meanwhile keeps it, and this one takes the next free name.
	 */
	bool WriteSavedTake(ULevelSequence& Take);
	/** Writes again, before the engine exits, each take whose file could not be written; an error names each one lost. */
	void SaveUnsavedTakes();

	/** Connects the disk recorders listed in the settings; the only other place that does is the editor's command. */
	void ConnectRecordersFromSettings();
	void RecorderConnectCallback(bool bSuccess, const char* Message);
	void RecordAllCallback(bool bSuccess, const char* Message);

	/** Each "camera|data"; emptied when a take starts. */
	TArray<FString> ExtraTakeMetaData;

	/** Copies of stopped takes whose files could not be written (a full disk): kept, to be written before the engine exits. */
	UPROPERTY(Transient)
	TArray<ULevelSequence*> UnsavedTakes;

	uint32 TakeSerial = 0;

	/** The last take, when the Take Recorder cancelled it; empty once another take starts. */
	FString CancelledTakeName;

	/** The day's folder of saved takes (its package path) this engine has looked at, and what lists its files. */
	FString ListedTakesPath;
	TSharedPtr<FNorvoSavedTakesLister> SavedTakesLister;
};
