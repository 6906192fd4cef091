#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "TimeSynchronizationSource.h"
#include "NorvoTimeSynchronizationSource.generated.h"

/**
 * A Kynmar subject as an input of the timecode synchronizer: its samples are the timecodes its LiveLink frames carry,
 * from the oldest to the newest of the frames LiveLink buffers for the subject.
 */
UCLASS(EditInlineNew)
class NORVOTRACKING_API UNorvoTimeSynchronizationSource : public UTimeSynchronizationSource
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	FLiveLinkSubjectName SubjectName;

	virtual FFrameTime GetNewestSampleTime() const override;
	virtual FFrameTime GetOldestSampleTime() const override;
	virtual FFrameRate GetFrameRate() const override;
	/** Ready while the subject is enabled and holds a frame with a timecode. */
	virtual bool IsReady() const override;
	virtual bool Open(const FTimeSynchronizationOpenData& OpenData) override;
	virtual void Close() override;
	virtual FString GetDisplayName() const override;
};
