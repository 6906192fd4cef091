#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "NorvoKynmar.h"
#include "NorvoManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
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

	auto Requests = [&Simulator]() { return Simulator.getState().updateRequests; };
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
