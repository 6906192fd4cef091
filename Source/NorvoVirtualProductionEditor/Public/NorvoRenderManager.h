#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoRenderManager.generated.h"

/**
 * The client of the remote render manager: opens a recording per take, closes it when the take is saved and turns
 * each recorded camera into a render job. A rooted singleton created by the editor module at start-up.
 */
UCLASS(Transient)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoRenderManager : public UObject
{
	GENERATED_BODY()

public:
	UNorvoRenderManager();

	/** The client, created on the first call and kept for the process. */
	static UNorvoRenderManager* Get();

	/** Starts converting the configured token for the render-manager address; the answer arrives later. */
	void ConvertAuthToken();

	/** A take starts: opens a recording on the service when the token and the project are known. */
	void OnStartRecord();

	/** The map must be current in source control before a take is recorded for remote rendering. */
	bool CheckSourceControlState(FString& OutMessage);

	/** A take was saved: closes the recording and queues one job per recorded camera. */
	void OnStopRecord(UObject* MainSequence);

	/** Logs the reason and closes the open recording; always false, which the recorder returns as its own result. */
	bool FailRecording(const FString& Reason);

	/** Set while the previous take's jobs are being prepared and submitted. */
	bool IsSubmitting() const { return bSubmitting; }
	bool IsTokenValid() const { return bTokenValid; }

private:
	/** Logs an error the operator must see and shows it for 5 s. */
	void ReportError(const FString& Message);

	bool bTokenValid = false;
	bool bSubmitting = false;
	int32 ProjectId = -1;
	int32 RecordingId = -1;
};
