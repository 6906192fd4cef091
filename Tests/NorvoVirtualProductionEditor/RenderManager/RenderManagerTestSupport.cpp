/*
 * Starts a loopback render-manager service and an editor engine whose project settings point at
 * it, then offers helpers that run frames until the client reaches a state. The constructor relies
 * on declaration order: Service is built first, Project is built from the game-ini text that
 * StartServiceFor returns, and Engine is built only after PrepareEngine has appended to
 * DefaultEngine.ini. Sequences and fetch objects that the helpers create are rooted and listed in
 * Rooted, and the destructor unroots them. RunUntil is the one loop that steps frames, and
 * WaitForProject, WaitForRecording and FetchJobs all wait through it.
 */
#include "RenderManager/RenderManagerTestSupport.h"

#include "Engine/World.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "Framework/Notifications/NotificationManager.h"
#include "RenderManager/NorvoAsyncFetchRenderJobs.h"
#include "NorvoCameraCGBase.h"
#include "NorvoRenderManagerService/RequestParsing.h"
#include "UObject/Package.h"
#include <fstream>

const char* const GNorvoTestServiceToken = "studio-service-token-0123456789";

namespace
{
	/** Starts the service and gives the game-ini lines that point the project at it. */
	std::string StartServiceFor(norvo::sim::RenderManagerService& Service, const FRenderManagerStageOptions& Options)
	{
		Service.addServiceToken(GNorvoTestServiceToken);
		// Only with bProjectKnown does the service know "Stage"; otherwise the client's project
		// never resolves.
		if (Options.bProjectKnown)
		{
			Service.addProject("Other");
			Service.addProject("Stage");
		}
		// Faults are set before start, so the client's very first request already meets them.
		for (const std::string& FaultText : Options.Faults)
		{
			std::string Endpoint;
			norvo::sim::EndpointFault Fault;
			std::string Error;
			EXPECT_TRUE(norvo::sim::parseFaultText(FaultText, Endpoint, Fault, Error)) << Error;
			Service.setFault(Endpoint, Fault);
		}
		std::string Error;
		// A failed start is recorded as a test failure, but the ini text is still returned and the
		// engine still starts.
		if (!Service.start(&Error))
		{
			ADD_FAILURE() << "The render-manager service did not start: " << Error;
		}
		std::string Ini = "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";
		Ini += std::string("bUseRemoteRenderer=") + (Options.bUseRemoteRenderer ? "True" : "False") + "\n";
		// With bAddress false the key is written with an empty value rather than left out.
		Ini += "ManagerAddress=" + (Options.bAddress ? Service.url() : std::string()) + "\n";
		// Where an older project kept it: the settings move it into the user's own settings when they load.
		if (Options.bToken)
		{
			Ini += std::string("AuthenticationToken=") + GNorvoTestServiceToken + "\n";
		}
		return Ini;
	}
}

namespace
{
	FEngineTestOptions PrepareEngine(const FNorvoTestProject& Project, const FRenderManagerStageOptions& Options)
	{
		if (!Options.EngineIni.empty())
		{
			// The ini must be written here, before Engine is constructed from these options.
			std::ofstream(Project.SourceDir() + "/Config/DefaultEngine.ini", std::ios::app) << "\n" << Options.EngineIni << "\n";
		}
		return Project.MakeOptions();
	}
}

FRenderManagerStage::FRenderManagerStage(const FRenderManagerStageOptions& Options)
	: Project(StartServiceFor(Service, Options))
	, Engine(PrepareEngine(Project, Options))
{
}

FRenderManagerStage::~FRenderManagerStage()
{
	// The destructor body runs before the members are destroyed, so these objects are unrooted
	// while Engine is still alive.
	for (UObject* Object : Rooted)
	{
		Object->RemoveFromRoot();
	}
}

bool FRenderManagerStage::RunUntil(TFunctionRef<bool()> Condition, double TimeoutSeconds)
{
	const double Deadline = FPlatformTime::Seconds() + TimeoutSeconds;
	// A condition that already holds returns true without stepping a single frame.
	while (!Condition())
	{
		if (FPlatformTime::Seconds() > Deadline)
		{
			return false;
		}
		Engine.StepFrames(1);
		FPlatformProcess::Sleep(0.001f);
	}
	return true;
}

bool FRenderManagerStage::WaitForProject()
{
	// -1 means the client has no project id yet.
	return RunUntil([this]() { return Manager()->GetProjectId() != -1; });
}

bool FRenderManagerStage::WaitForRecording()
{
	return RunUntil([this]() { return Manager()->GetRecordingId() != -1; });
}

void FRenderManagerStage::Fault(const std::string& FaultText)
{
	std::string Endpoint;
	norvo::sim::EndpointFault Parsed;
	std::string Error;
	// ASSERT_TRUE returns from this function on a parse error, so no fault is set.
	ASSERT_TRUE(norvo::sim::parseFaultText(FaultText, Endpoint, Parsed, Error)) << Error;
	Service.setFault(Endpoint, Parsed);
}

AActor* FRenderManagerStage::SpawnCamera(const TCHAR* Label)
{
	AActor* Camera = Engine.GetEditorWorld()->SpawnActor<ANorvoCameraCGBase>();
	Camera->SetActorLabel(Label);
	return Camera;
}

AActor* FRenderManagerStage::SpawnProp()
{
	return Engine.GetEditorWorld()->SpawnActor<AActor>();
}

ULevelSequence* FRenderManagerStage::MakeTakeSequence(const TCHAR* Name)
{
	UPackage* Package = CreatePackage(*(FString(TEXT("/Game/Cinematics/Takes/")) + Name));
	ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, Name, RF_Public | RF_Standalone);
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	MovieScene->SetDisplayRate(FFrameRate(30, 1));
	MovieScene->SetTickResolutionDirectly(FFrameRate(60, 1));
	// 120 ticks at 60 a second is 2 s, which is 60 frames at the 30 a second display rate.
	MovieScene->SetPlaybackRange(FFrameNumber(0), 120);
	Sequence->AddToRoot();
	Rooted.Add(Sequence);
	return Sequence;
}

UNorvoRenderJobsTestListener* FRenderManagerStage::FetchJobs(bool bWaitForCompletion)
{
	UNorvoAsyncFetchRenderJobs* Action = UNorvoAsyncFetchRenderJobs::FetchRenderJobs();
	UNorvoRenderJobsTestListener* Listener = NewObject<UNorvoRenderJobsTestListener>(GetTransientPackage());
	// As the node's graph would, the test keeps both while the fetch is under way.
	Action->AddToRoot();
	Listener->AddToRoot();
	Rooted.Add(Action);
	Rooted.Add(Listener);
	// The listener is bound before Activate, so it hears a completion that arrives at any point
	// afterwards.
	Listener->Listen(Action);
	Action->Activate();
	if (bWaitForCompletion)
	{
		EXPECT_TRUE(RunUntil([Listener]() { return Listener->Heard.Num() > 0; })) << "the job list did not complete";
	}
	return Listener;
}

TArray<FString> FRenderManagerStage::Notifications() const
{
	TArray<FString> Texts;
	for (const FSlateNotificationRecord& Record : FSlateNotificationManager::Get().GetNotificationRecords())
	{
		Texts.Add(Record.Text);
	}
	return Texts;
}
