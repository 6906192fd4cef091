#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "NorvoKynmar.h"
#include "NorvoManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "NorvoTrackingAPI/Timecode.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	class NorvoManager : public FNorvoEngineTest
	{
	protected:
		FLogCapture Log;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			ASSERT_NE(UNorvoManager::Get(), nullptr);
		}
	};
}

TEST_F(NorvoManager, FirstTickAppliesTheSettingsAndStartsTheServices)
{
	Engine.StepFrames(2);
	EXPECT_TRUE(GEngine->bUseFixedFrameRate);
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 25.0f);
	EXPECT_TRUE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3")));
	EXPECT_TRUE(FNorvoVirtualProductionServer::IsCreated());
	EXPECT_EQ(UNorvoManager::Get()->GetModeAsString(), TEXT("AR"));
}

TEST_F(NorvoManager, FollowsPlayInEditorStartedAndEndedThroughTheEditorInterface)
{
	Engine.StepFrames(2);
	INorvoVirtualProductionEditor::Get().PlayInEditor();
	ASSERT_TRUE(Engine.StepFramesUntil([]() { return INorvoVirtualProductionEditor::Get().IsPlayInEditor(); }));
	Engine.StepFrames(1);
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);
	EXPECT_FALSE(UNorvoMultiCameraManager::Get()->HasActiveCamera());

	INorvoVirtualProductionEditor::Get().StopPlayInEditor();
	ASSERT_TRUE(Engine.StepFramesUntil([]() { return !INorvoVirtualProductionEditor::Get().IsPlayInEditor(); }));
	Engine.StepFrames(1);
	EXPECT_EQ(Log.Count(TEXT("Play in editor ended"), TEXT("LogNorvoVirtualProduction")), 1);
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);
}

TEST_F(NorvoManager, RefreshesDevicesOnlyAfterMoreThanTwoSecondsAndDropsTheExcess)
{
	norvo::sim::KynmarSimulator Simulator;
	const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([&Simulator](const std::string& Candidate) { return Simulator.start(Candidate); });
	ASSERT_FALSE(Address.empty());
	UNorvoKynmar* Kynmar = nullptr;
	FString Error;
	ASSERT_TRUE(INorvoVirtualProduction::Get().AddKynmar(Kynmar, UTF8_TO_TCHAR(Address.c_str()), Error)) << *Error;

	// The library sends a device's update without waiting for it, but in turn with the device's other requests: once a
	// setter after it has its answer, every update asked for so far has reached the device.
	auto Requests = [&Simulator, Kynmar]()
	{
		Kynmar->SetTcUdpChannel(0);
		return Simulator.getState().updateRequests;
	};
	// Line up with a refresh first: the engine's own start-up frames count towards the interval too.
	const int BeforeLineUp = Requests();
	ASSERT_TRUE(Engine.StepFramesUntil([&]() { return Requests() > BeforeLineUp; }, 10, 0.5f));

	// 0.5 s frames: four make exactly 2.0 s, which is not more than the interval; the fifth refreshes.
	const int AfterLineUp = Requests();
	Engine.StepFrames(4, 0.5f);
	EXPECT_EQ(Requests(), AfterLineUp);
	Engine.StepFrames(1, 0.5f);
	EXPECT_EQ(Requests(), AfterLineUp + 1);

	// 1.5 s frames: a refresh every second frame; kept excess would make it every frame after the first.
	Engine.StepFrames(1, 1.5f);
	EXPECT_EQ(Requests(), AfterLineUp + 1);
	Engine.StepFrames(1, 1.5f);
	EXPECT_EQ(Requests(), AfterLineUp + 2);
	Engine.StepFrames(1, 1.5f);
	EXPECT_EQ(Requests(), AfterLineUp + 2);
	Engine.StepFrames(1, 1.5f);
	EXPECT_EQ(Requests(), AfterLineUp + 3);
}

TEST_F(NorvoManager, PlayAndStopFromTheMasterEngineReachTheEditorInterface)
{
	Engine.StepFrames(2);
	// The maker's server calls its delegate on a thread of its own.
	std::thread([]() { FNorvoVirtualProductionServer::Get().play(); }).join();
	ASSERT_TRUE(Engine.StepFramesUntil([]() { return INorvoVirtualProductionEditor::Get().IsPlayInEditor(); }));
	Engine.StepFrames(1);
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);

	INorvoVirtualProductionEditor::Get().PlayInEditor();
	EXPECT_TRUE(Log.Contains(TEXT("A PIE session already running"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning));

	std::thread([]() { FNorvoVirtualProductionServer::Get().stop(); }).join();
	ASSERT_TRUE(Engine.StepFramesUntil([]() { return !INorvoVirtualProductionEditor::Get().IsPlayInEditor(); }));
	Engine.StepFrames(1);
	EXPECT_EQ(Log.Count(TEXT("Play in editor ended"), TEXT("LogNorvoVirtualProduction")), 1);

	INorvoVirtualProductionEditor::Get().StopPlayInEditor();
	EXPECT_TRUE(Log.Contains(TEXT("There is no PIE session to stop"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning));
}

namespace
{
	std::string Describe(const norvo::Timecode& Timecode)
	{
		return norvo::detail::ValueTypeAccess::toString(Timecode) + " @ " + std::to_string(norvo::detail::ValueTypeAccess::rate(Timecode.getRate()));
	}

	/**
	 * Asks the bridge for the timecode from a thread of its own, as the maker's server does; the answer as the server
	 * puts it on the wire, its timecode and its rate.
	 */
	std::string QueryTimecodeFromServerThread()
	{
		std::string Result;
		std::thread([&Result]()
		{
			const norvo::Timecode Answer = FNorvoVirtualProductionServer::Get().getTimecode();
			Result = Describe(Answer);
		}).join();
		return Result;
	}
}

TEST_F(NorvoManager, TimecodeQueryAnswersWithTheCopyOfTheLastFrame)
{
	// The engine clock starts at 0 and steps 1/25 s a frame.
	Engine.StepFrames(3);
	ASSERT_TRUE(FNorvoVirtualProductionServer::IsCreated());
	const FTimecode FrameTimecode = FApp::GetTimecode();
	ASSERT_DOUBLE_EQ(FApp::GetTimecodeFrameRate().AsDecimal(), 25.0);
	std::string Answer = QueryTimecodeFromServerThread();
	EXPECT_EQ(Answer, Describe(norvo::Timecode(FrameTimecode.Hours, FrameTimecode.Minutes, FrameTimecode.Seconds, FrameTimecode.Frames, norvo::FrameRate(25.0f))));

	// A frame time set between frames is game-thread data the server's thread never reads: the copy moves on with
	// the next frame.
	FApp::SetCurrentFrameTime(FQualifiedFrameTime(FTimecode(1, 2, 3, 4, false), FFrameRate(25, 1)));
	EXPECT_EQ(QueryTimecodeFromServerThread(), Answer);
	Engine.StepFrames(1);
	const FTimecode NextTimecode = FApp::GetTimecode();
	EXPECT_NE(NextTimecode, FrameTimecode);
	EXPECT_EQ(QueryTimecodeFromServerThread(), Describe(norvo::Timecode(NextTimecode.Hours, NextTimecode.Minutes, NextTimecode.Seconds, NextTimecode.Frames, norvo::FrameRate(25.0f))));

	// Interlaced video: the other engines count frames, not fields.
	GetMutableDefault<UNorvoVirtualProductionSettings>()->IoStandard = EMediaIOStandardType::Interlaced;
	Engine.StepFrames(1);
	const FTimecode InterlacedTimecode = FApp::GetTimecode();
	const FFrameRate InterlacedRate = FApp::GetTimecodeFrameRate();
	Answer = QueryTimecodeFromServerThread();
	GetMutableDefault<UNorvoVirtualProductionSettings>()->IoStandard = EMediaIOStandardType::Progressive;
	EXPECT_EQ(Answer, Describe(norvo::Timecode(InterlacedTimecode.Hours, InterlacedTimecode.Minutes, InterlacedTimecode.Seconds, InterlacedTimecode.Frames / 2,
		norvo::FrameRate((float)(InterlacedRate.Numerator / 2) / (float)InterlacedRate.Denominator))));
}

TEST_F(NorvoManager, ObjectsNamedLikeClassDefaultsStillDoTheirWork)
{
	EXPECT_TRUE(GetDefault<UNorvoManager>()->IsDefaultObject());
	EXPECT_FALSE(UNorvoManager::Get()->IsDefaultObject());

	// Only the class default object's flag counts, never the name.
	UNorvoManager* Stage = NewObject<UNorvoManager>(GetTransientPackage(), TEXT("DefaultStage"));
	EXPECT_FALSE(Stage->IsDefaultObject());
	ASSERT_FALSE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3"))) << "no frame ran yet";
	Stage->Tick(0.0f);
	EXPECT_TRUE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3"))) << "its first tick applied the settings";

	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	Settings->bHasRecorder = true;
	Settings->RecorderIps.Reset();
	NewObject<UNorvoRecorder>(GetTransientPackage(), TEXT("DefaultRecorder"));
	Settings->bHasRecorder = false;
	EXPECT_TRUE(Log.Contains(TEXT("Please add recorder(s) IP addresse(s)"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning))
		<< "it connects the listed recorders like any recorder";
}

TEST(NorvoManagerInAGame, TicksWithoutTheEditorModule)
{
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FScopedTestEngine Engine(Project.MakeOptions(true));
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_TRUE(IsRunningGame());
	ASSERT_FALSE(FModuleManager::Get().IsModuleLoaded("NorvoVirtualProductionEditor")) << "a game loads no editor module";

	Engine.StepFrames(3);
	EXPECT_TRUE(GEngine->GetExecutedCommands().Contains(TEXT("r.CustomDepth 3"))) << "the first tick applied the settings";
	EXPECT_TRUE(FNorvoVirtualProductionServer::IsCreated());
	ASSERT_NE(Engine.GetGameWorld(), nullptr);
	EXPECT_EQ(UNorvoManager::GetWorldContext().Get(), Engine.GetGameWorld());
	EXPECT_TRUE(UNorvoManager::Get()->GetNorvoLiveLinkComponents().IsEmpty());
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded("NorvoVirtualProductionEditor")) << "ticking never loads it";
}
