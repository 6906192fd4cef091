#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LiveLinkTypes.h"
#include "NorvoTimeSynchronizationSource.generated.h"

/** A Kynmar subject as an input of the timecode synchronizer: its timecode comes with its LiveLink frames. */
UCLASS(EditInlineNew)
class NORVOTRACKING_API UNorvoTimeSynchronizationSource : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	FLiveLinkSubjectName SubjectName;

	/** Whether the synchronizer waits for this source. */
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	bool bUseForSynchronization = false;
};
