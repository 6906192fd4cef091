#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "TimeSynchronizationSource.h"
#include "NorvoTimeSynchronizationSource.generated.h"

/**
 * A Kynmar subject as an input of the timecode synchronizer: its samples are the timecodes its LiveLink frames carry.
 * A subject holds its latest frame only, so its oldest and newest samples are the same frame.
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
	/** Ready while the subject exists and has a frame. */
	virtual bool IsReady() const override;
	virtual bool Open(const FTimeSynchronizationOpenData& OpenData) override;
	virtual void Close() override;
	virtual FString GetDisplayName() const override;

private:
	/** The subject's latest frame time; false when the subject has no frame. */
	bool EvaluateSceneTime(FQualifiedFrameTime& OutSceneTime) const;
};
