#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "NorvoStatus.h"
#include "NorvoTimecodeTypes.generated.h"

class UNorvoKynmar;
class UTimeSynchronizationSource;

/** The kind of a synchronization source. */
UENUM(BlueprintType)
enum class ENorvoSynchronizerDataType : uint8
{
	Video = 0,
	LiveLink = 1,
};

/** The synchronizer's last event, with a value for "none yet". */
UENUM(BlueprintType)
enum class ENorvoTimecodeSynchronizationState : uint8
{
	SynchronizationStarted = 0 UMETA(ToolTip = "The synchronization procedure has started."),
	SynchronizationFailed = 1 UMETA(ToolTip = "The synchronization procedure failed."),
	SynchronizationSucceeded = 2 UMETA(ToolTip = "The synchronization procedure succeeded."),
	SynchronizationStopped = 3 UMETA(ToolTip = "Synchronization was stopped. Note, this won't be called if Synchronization failed."),
	Undefined = 4,
};

/** One synchronization source as the Timecode Manager panel shows it. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoSynchronizationSourceData
{
	GENERATED_BODY()

	/** LiveLink subject of a LiveLink source; none for a video source. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FLiveLinkSubjectName SubjectName;

	/** The tracking device that feeds the subject, when known. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UNorvoKynmar* Kynmar = nullptr;

	/** The actors whose components follow the subject, joined with ", "; empty for a video source. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString OwnerName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UTimeSynchronizationSource* SynchronizationSource = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	ENorvoSynchronizerDataType Type = ENorvoSynchronizerDataType::LiveLink;

	/** The record's identity until the sources are rebuilt. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FGuid Guid;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FNorvoStatus Status;
};

/** What is kept of a source between runs. */
USTRUCT()
struct NORVOVIRTUALPRODUCTION_API FNorvoSourceState
{
	GENERATED_BODY()

	UPROPERTY()
	bool bUseForSynchronization = false;

	/** The video input's frame delay; -1 when none was kept. */
	UPROPERTY()
	int32 FrameDelay = -1;
};
