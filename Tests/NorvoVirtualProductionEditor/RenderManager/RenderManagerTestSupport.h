#pragma once

#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "Framework/Notifications/NotificationManager.h"
#include "LogCapture.h"
#include "NorvoRenderJobsTestListener.h"
#include "RenderManager/NorvoRenderManager.h"
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "NorvoTestProject.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class AActor;
class ULevelSequence;

/** The category of every log line of the render-manager client. */
#define NORVO_RM_LOG_CATEGORY TEXT("LogNorvoVirtualProductionEditor")

inline std::string ToUtf8(const FString& Value)
{
	return TCHAR_TO_UTF8(*Value);
}

/** The service token of the studio in these tests, as the user typed it into the project settings. */
extern const char* const GNorvoTestServiceToken;

/** How a stage of the render-manager tests is set up. */
struct FRenderManagerStageOptions
{
	bool bUseRemoteRenderer = true;
	/** The service knows the engine's project ("Stage"). */
	bool bProjectKnown = true;
	/** The project settings name the service's address; otherwise the address is empty. */
	bool bAddress = true;
	/** The user's settings hold the service token; otherwise the token is empty. */
	bool bToken = true;
	/** Faults of service endpoints from the start ("project:status=500"). */
	std::vector<std::string> Faults;
	/** Lines for the project's DefaultEngine.ini ("[HTTP]" settings). */
	std::string EngineIni;
};

/**
 * The render-manager service on loopback, and an editor engine started on a project whose settings point at it. The
 * editor module makes the client at start-up, which starts converting the token at once.
 */
class FRenderManagerStage
{
public:
	explicit FRenderManagerStage(const FRenderManagerStageOptions& Options = FRenderManagerStageOptions());

	/** Runs engine frames (HTTP replies and game-thread tasks included) until Condition holds; at most TimeoutSeconds. */
	bool RunUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds = 60.0);
	/** Runs frames until the client knows its project id; true when it does. */
	bool WaitForProject();
	/** Runs frames until the take's recording is open (the client holds an id). */
	bool WaitForRecording();
	/** Sets a fault of a service endpoint from its text form ("jobs:status=500,count=1"). */
	void Fault(const std::string& FaultText);

	UNorvoRenderManager* Manager() const { return UNorvoRenderManager::Get(); }
	/** A camera the client records (one of the tracking module's cameras) in the editor's world. */
	AActor* SpawnCamera(const TCHAR* Label);
	/** An actor that is no camera. */
	AActor* SpawnProp();
	/**
	 * A take's main level sequence, named Name, saved under /Game/Cinematics/Takes: 30 frames a second shown, 60
	 * ticks a second, its playback range the ticks [0, 120).
	 */
	ULevelSequence* MakeTakeSequence(const TCHAR* Name);

	/** Fetches the job list through the Blueprint node and runs frames until it completed at least once. */
	UNorvoRenderJobsTestListener* FetchJobs(bool bWaitForCompletion = true);

	/** Notification texts raised so far. */
	TArray<FString> Notifications() const;

	const std::string ServiceUrl() const { return Service.url(); }

	norvo::sim::RenderManagerService Service;
	FLogCapture Log;
	FNorvoTestProject Project;
	FScopedTestEngine Engine;

private:
	TArray<UObject*> Rooted;

public:
	~FRenderManagerStage();
};

/** A test on the default stage: remote rendering on, the project known, the address and the token set. */
class FRenderManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Stage.Engine.IsRunning());
	}

	FRenderManagerStage Stage;
};
