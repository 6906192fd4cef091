#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Misc/App.h"
#include "NorvoRecorder.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	/** Starts or stops a take as the Take Recorder's start and stop would. */
	void SetRecording(UNorvoRecorder* Recorder, bool bRecording)
	{
		FProperty* Property = UNorvoRecorder::StaticClass()->FindPropertyByName(TEXT("IsRecording"));
		ASSERT_NE(Property, nullptr);
		*Property->ContainerPtrToValuePtr<bool>(Recorder) = bRecording;
	}

	const TCHAR* const TimecodeHandedOver = TEXT("Stored start timecode with offset");
}

TEST_F(FNorvoSceneTest, EachTakeGetsTheTimecodeOfTheFirstFrameTheCameraSawItRecording)
{
	GetMutableDefault<UNorvoVirtualProductionSettings>()->TakeTimecodeOffset = 0;
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	Spawn<ANorvoCameraAR>();
	Step(2);
	EXPECT_EQ(Log.Count(TimecodeHandedOver), 0) << "no take runs";

	SetRecording(Recorder, true);
	Step();
	const FString FirstFrame = FApp::GetTimecode().ToString();
	Step(3);
	EXPECT_EQ(Log.Count(TimecodeHandedOver), 1);
	EXPECT_EQ(Recorder->GetLastTimecode(), FirstFrame);

	SetRecording(Recorder, false);
	Step();
	SetRecording(Recorder, true);
	Step();
	const FString SecondTake = FApp::GetTimecode().ToString();
	Step();
	EXPECT_EQ(Log.Count(TimecodeHandedOver), 2) << "start, stop and start again: two takes";
	EXPECT_EQ(Recorder->GetLastTimecode(), SecondTake);
	EXPECT_NE(SecondTake, FirstFrame);
}

TEST_F(FNorvoSceneTest, ACameraThatShouldNotSetTheTakeTimecodeLeavesItAlone)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	Spawn<ANorvoCameraAR>()->bShouldSetTakeTimecode = false;
	SetRecording(Recorder, true);
	Step(3);
	EXPECT_EQ(Log.Count(TimecodeHandedOver), 0);
}
