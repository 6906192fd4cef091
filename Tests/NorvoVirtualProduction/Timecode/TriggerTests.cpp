#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "NorvoRemoteInput.h"
#include "NorvoTestProject.h"
#include "Timecode/NorvoTriggerEngineSubsystem.h"
#include "TimecodeTestListeners.h"
#include "UObject/GarbageCollection.h"
#include <gtest/gtest.h>

namespace
{
	/** The trigger subsystem of an editor running at 25 frames a second, with a Blueprint-made listener. */
	class TimecodeTriggers : public FNorvoEngineTest
	{
	protected:
		UNorvoTriggerEngineSubsystem* Triggers = nullptr;
		UObject* Listener = nullptr;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			FTimecodeTestHeard::Get() = FTimecodeTestHeard();
			Triggers = UNorvoTriggerEngineSubsystem::Get();
			ASSERT_NE(Triggers, nullptr);
			UClass* Class = TimecodeTestListeners::MakeBlueprintClass(TEXT("BP_TriggerListener"), UNorvoTriggersInterface::StaticClass(), [](UClass* InClass)
				{
					AddNativeFunction(InClass, FNativeFunctionParams{TEXT("TimecodeTriggered"), (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), &TimecodeTestListeners::RecordTrigger, (int32)sizeof(FTimecodeTrigger), (int32)alignof(FTimecodeTrigger)});
				});
			Listener = NewObject<UObject>(GetTransientPackage(), Class);
			Listener->AddToRoot();
			// Settle on the frame rate the project runs at.
			Engine.StepFrames(2);
			ASSERT_DOUBLE_EQ(FApp::GetTimecodeFrameRate().AsDecimal(), 25.0);
		}

		void TearDown() override
		{
			if (Listener)
			{
				Listener->RemoveFromRoot();
			}
		}

		/** The engine's timecode Frames frames from now. */
		FTimecode Ahead(int32 Frames) const
		{
			const FFrameRate Rate = FApp::GetTimecodeFrameRate();
			return FTimecode::FromFrameNumber(FFrameNumber(FApp::GetTimecode().ToFrameNumber(Rate).Value + Frames), Rate, false);
		}

		TArray<FString>& Heard() { return FTimecodeTestHeard::Get().Triggers; }
	};
}

TEST_F(TimecodeTriggers, FireAtTimecodeLessTheOffsetInCreationOrderAndStay)
{
	const FTimecode Cue = Ahead(3);
	// The offset moves the firing later by its length: one second and two frames.
	Triggers->SetTimecodeOffset(FTimecode(0, 0, 1, 2, false));
	Triggers->CreateTimecodeTrigger(TEXT("first"), Cue, Listener);
	Triggers->CreateTimecodeTrigger(TEXT("second"), Cue, nullptr);
	const FString FireAt = FTimecode::FromFrameNumber(FFrameNumber(Cue.ToFrameNumber(FFrameRate(25, 1)).Value + 27), FFrameRate(25, 1), false).ToString();

	Engine.StepFrames(29);
	EXPECT_TRUE(Heard().IsEmpty());
	Engine.StepFrames(1);
	EXPECT_EQ(Heard(), TArray<FString>({TEXT("first@") + FireAt, TEXT("second@") + FireAt}));

	// Firing keeps the triggers: they wait for their timecode to come round again.
	Engine.StepFrames(3);
	EXPECT_EQ(Heard().Num(), 2);
	EXPECT_EQ(Triggers->GetTriggers().Num(), 2);
	Triggers->ClearTimecodeTriggers();
	EXPECT_EQ(Triggers->GetTriggers().Num(), 0);
}

TEST_F(TimecodeTriggers, SkippedFramesEarlierTimecodesAndMissingListenersFireNothing)
{
	// A trigger created without a listener waits for one.
	UObject* NotAListener = NewObject<UObject>(GetTransientPackage());
	Triggers->CreateTimecodeTrigger(TEXT("orphan"), Ahead(1), NotAListener);
	Engine.StepFrames(2);
	EXPECT_TRUE(Heard().IsEmpty());

	// A frame the engine steps over is never seen.
	Triggers->CreateTimecodeTrigger(TEXT("skipped"), Ahead(2), Listener);
	Engine.StepFrames(1, 0.12f);
	EXPECT_TRUE(Heard().IsEmpty());

	// An offset past the engine's timecode makes the target negative: it matches no trigger, not even its mirror.
	Triggers->ClearTimecodeTriggers();
	Triggers->SetTimecodeOffset(Ahead(16));
	Triggers->CreateTimecodeTrigger(TEXT("mirror"), FTimecode(0, 0, 0, 15, false), Listener);
	Engine.StepFrames(1);
	EXPECT_TRUE(Heard().IsEmpty());
	Triggers->SetTimecodeOffset(FTimecode());

	// What a remote caller may give is bounded: no offset or trigger beyond a day (their frame counts would overflow),
	// no key past the name length, no trigger past the list's length.
	FLogCapture Log;
	Triggers->SetTimecodeOffset(FTimecode(2147483647, 0, 0, 0, false));
	Triggers->CreateTimecodeTrigger(TEXT("far"), FTimecode(-2147483647 - 1, 0, 0, 0, false), Listener);
	Triggers->CreateTimecodeTrigger(FString::ChrN(NorvoRemoteInput::MaxNameLength + 1, TEXT('k')), Ahead(1), Listener);
	Triggers->ClearTimecodeTriggers();
	for (int32 Index = 0; Index <= NorvoRemoteInput::MaxListEntries; ++Index)
	{
		Triggers->CreateTimecodeTrigger(TEXT("many"), FTimecode(23, 0, 0, 0, false), Listener);
	}
	Engine.StepFrames(1);
	EXPECT_TRUE(Heard().IsEmpty());
	EXPECT_TRUE(Log.Contains(TEXT("is not taken: it is no timecode of a day"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error));
	EXPECT_EQ(Log.Count(TEXT("is not added: there are at most 1000 triggers"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 3);
	Triggers->ClearTimecodeTriggers();

	// A listener that is collected: nothing fires and nothing breaks.
	Triggers->ClearTimecodeTriggers();
	Triggers->CreateTimecodeTrigger(TEXT("gone"), Ahead(2), Listener);
	Listener->RemoveFromRoot();
	Listener = nullptr;
	CollectGarbage(RF_NoFlags);
	Engine.StepFrames(4);
	EXPECT_TRUE(Heard().IsEmpty());
}
