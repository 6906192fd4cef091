#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/SystemTimeTimecodeProvider.h"
#include "EngineTestHelpers.h"
#include "EngineTestProject.h"
#include "Misc/App.h"
#include "Tickable.h"
#include "TickableEditorObject.h"
#include <gtest/gtest.h>

namespace
{
	/** Records its ticks; how it answers the engine's questions is set per object. */
	class FRecordingTickable : public FTickableGameObject
	{
	public:
		FRecordingTickable(bool bInTickableInEditor, ETickableTickType InTickType = ETickableTickType::Conditional, bool bInTickable = true)
			: bTickableInEditor(bInTickableInEditor)
			, TickType(InTickType)
			, bTickable(bInTickable)
		{
		}

		void Tick(float DeltaTime) override { Deltas.Add(DeltaTime); }
		bool IsTickable() const override { return bTickable; }
		bool IsTickableInEditor() const override { return bTickableInEditor; }
		ETickableTickType GetTickableTickType() const override { return TickType; }
		TStatId GetStatId() const override { return TStatId(); }

		TArray<float> Deltas;

	private:
		bool bTickableInEditor;
		ETickableTickType TickType;
		bool bTickable;
	};

	class FRecordingEditorTickable : public FTickableEditorObject
	{
	public:
		void Tick(float DeltaTime) override { ++Ticks; }
		TStatId GetStatId() const override { return TStatId(); }

		int32 Ticks = 0;
	};

	/** Runs as a game (true) or as the editor (false). */
	class TickableTest : public FEngineTestFixture, public ::testing::WithParamInterface<bool>
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = EngineTestProjectOptions();
			Options.bGame = GetParam();
			return Options;
		}
	};
}

TEST_P(TickableTest, ObjectsTickAtTheProjectsFixedRateInTheirMode)
{
	const bool bGame = GetParam();
	EXPECT_EQ(IsRunningGame(), bGame);
	EXPECT_EQ(FApp::IsGame(), bGame);
	EXPECT_EQ(GIsEditor, !bGame);
	ASSERT_TRUE(GEngine->bUseFixedFrameRate) << "the project's DefaultEngine.ini fixes the frame rate";
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 25.f);
	EXPECT_FLOAT_EQ(Engine().GetLoop().GetFixedDeltaSeconds(), 0.04f);

	FRecordingTickable GameOnly(false);
	FRecordingTickable EditorToo(true);
	FRecordingTickable Never(true, ETickableTickType::Never);
	FRecordingTickable NotNow(true, ETickableTickType::Conditional, false);
	FRecordingTickable Always(true, ETickableTickType::Always, false);
	FRecordingEditorTickable EditorObject;

	Engine().StepFrames(3);
	const int32 EditorFrames = bGame ? 0 : 3;
	EXPECT_EQ(GameOnly.Deltas.Num(), bGame ? 3 : 0) << "game objects tick in the editor only when they ask to";
	ASSERT_EQ(EditorToo.Deltas.Num(), 3);
	EXPECT_FLOAT_EQ(EditorToo.Deltas[0], 0.04f);
	EXPECT_EQ(Never.Deltas.Num(), 0);
	EXPECT_EQ(NotNow.Deltas.Num(), 0);
	EXPECT_EQ(Always.Deltas.Num(), 3) << "Always ticks even when IsTickable says no";
	EXPECT_EQ(EditorObject.Ticks, EditorFrames);

	// The engine clock and its timecode advance one fixed step per frame from the clock's start.
	EXPECT_NEAR(FApp::GetCurrentTime(), 0.12, 1e-9);
	EXPECT_NEAR(FApp::GetDeltaTime(), 0.04, 1e-6);
	UTimecodeProvider* Provider = GEngine->GetTimecodeProvider();
	ASSERT_NE(Provider, nullptr);
	EXPECT_TRUE(Provider->IsA<USystemTimeTimecodeProvider>());
	EXPECT_EQ(Provider->GetSynchronizationState(), ETimecodeProviderSynchronizationState::Synchronized);
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), FFrameRate(25, 1));
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(0, 0, 0, 3, false));
	Engine().StepFrames(22);
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(0, 0, 1, 0, false)) << "25 steps of 1/25 s make exactly one second";
}

INSTANTIATE_TEST_SUITE_P(Mode, TickableTest, ::testing::Values(true, false),
	[](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Game" : "Editor"; });

namespace
{
	/** Destroys another object in its tick, as objects that own each other do. */
	class FDestroyingTickable : public FTickableGameObject
	{
	public:
		void Tick(float DeltaTime) override
		{
			++Ticks;
			Victim.Reset();
		}
		bool IsTickableInEditor() const override { return true; }
		TStatId GetStatId() const override { return TStatId(); }

		int32 Ticks = 0;
		TUniquePtr<FRecordingTickable> Victim;
	};

	class TickableLifetimeTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override { return EngineTestProjectOptions(); }
	};
}

TEST_F(TickableLifetimeTest, ObjectsMayLeaveWhileTheListTicks)
{
	// Registered in this order, the destroyer ticks first and removes the object after it in the same frame.
	FDestroyingTickable Destroyer;
	Destroyer.Victim = MakeUnique<FRecordingTickable>(true);
	const int32 Before = FTickableGameObject::GetNumTickableObjects();
	Engine().StepFrames(2);
	EXPECT_EQ(Destroyer.Ticks, 2);
	EXPECT_FALSE(Destroyer.Victim.IsValid());
	EXPECT_EQ(FTickableGameObject::GetNumTickableObjects(), Before - 1);

	{
		FRecordingTickable ShortLived(true);
		Engine().StepFrames(1);
		EXPECT_EQ(ShortLived.Deltas.Num(), 1);
	}
	Engine().StepFrames(1);
	EXPECT_EQ(Destroyer.Ticks, 4);
}
