#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraBase.h"
#include "Cameras/NorvoCameraKeyBase.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	using EMode = ENorvoVirtualProductionMode;
	using ESignal = ENorvoMediaIOSignal;

	/** What one camera class answers; the signal arrays are Fill, Key, Default. */
	struct FInterfaceCase
	{
		UClass* Class;
		TArray<EMode> AllowedModes;
		int32 Inputs;
		int32 Outputs;
		bool bTessaly;
		bool SRGB[3];
		int32 FrameDelay[3];
		/** Whether the tag "SequencerActor" makes it a sequence-spawned camera. */
		bool bSpawnedByTag;
	};

	const EMode AllModes[] = {EMode::ZVP_VFX, EMode::ZVP_AR, EMode::ZVP_PreKeyer, EMode::ZVP_PostKeyer, EMode::ZVP_StudioPreview, EMode::ZVP_StudioProgram, EMode::ZVP_nDisplay, EMode::ZVP_Recorder};
	const ESignal Signals[] = {ESignal::Fill, ESignal::Key, ESignal::Default};

	class CameraInterface : public FNorvoSceneTest
	{
	protected:
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	};
}

TEST_F(CameraInterface, EveryCameraClassAnswersForItsKind)
{
	Settings->bPreKeyerOutputKey = true;
	const FInterfaceCase Cases[] = {
		{ANorvoCameraBase::StaticClass(), {}, 0, 0, true, {false, false, false}, {0, 0, 0}, true},
		{ANorvoCameraKeyBase::StaticClass(), {}, 0, 0, true, {false, false, false}, {0, 0, 0}, true},
		{ANorvoCameraVFX::StaticClass(), {EMode::ZVP_VFX}, 1, 1, true, {false, false, false}, {0, 0, 0}, true},
		{ANorvoCameraAR::StaticClass(), {EMode::ZVP_AR}, 1, 1, true, {false, false, false}, {0, 0, 0}, true},
		{ANorvoCameraPostKeyer::StaticClass(), {EMode::ZVP_PostKeyer}, 2, 1, true, {true, false, true}, {1, 0, 0}, true},
		{ANorvoCameraRecord::StaticClass(), {EMode::ZVP_VFX, EMode::ZVP_AR, EMode::ZVP_PreKeyer, EMode::ZVP_PostKeyer, EMode::ZVP_StudioPreview, EMode::ZVP_StudioProgram, EMode::ZVP_nDisplay, EMode::ZVP_Recorder}, 0, 0, true, {false, false, false}, {0, 0, 0}, true},
		{ANorvoCameraProgram::StaticClass(), {}, 2, 1, true, {true, false, true}, {1, 0, 0}, true},
		{ANorvoCameraPreview::StaticClass(), {}, 2, 1, false, {false, false, false}, {0, 0, 0}, false},
		{ANorvoCameraPreKeyerFill::StaticClass(), {EMode::ZVP_PreKeyer}, 0, 2, false, {false, false, false}, {0, 0, 0}, false},
		{ANorvoCameraPreKeyerKey::StaticClass(), {EMode::ZVP_PreKeyer}, 0, 2, false, {false, false, false}, {0, 0, 0}, false},
	};
	for (const FInterfaceCase& Case : Cases)
	{
		const std::string Name = TCHAR_TO_UTF8(*Case.Class->GetName());
		AActor* Actor = World()->SpawnActor(Case.Class);
		ASSERT_NE(Actor, nullptr) << Name;
		EXPECT_TRUE(Actor->ActorHasTag(TEXT("NorvoCamera"))) << Name;
		ASSERT_TRUE(Actor->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass())) << Name;
		INorvoCameraInterface* Camera = Cast<INorvoCameraInterface>(Actor);
		ASSERT_NE(Camera, nullptr) << Name;

		for (EMode Mode : AllModes)
		{
			EXPECT_EQ(Camera->IsAllowedMode(Mode), Case.AllowedModes.Contains(Mode)) << Name << " mode " << (int32)Mode;
		}
		EXPECT_EQ(Camera->MediaInputCount(), Case.Inputs) << Name;
		EXPECT_EQ(Camera->MediaOutputCount(), Case.Outputs) << Name;
		EXPECT_EQ(Camera->IsTessalyCamera(), Case.bTessaly) << Name;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(Camera->GetIsSRGBInput(Signals[Index]), Case.SRGB[Index]) << Name << " signal " << Index;
			EXPECT_EQ(Camera->GetFrameDelay(Signals[Index]), Case.FrameDelay[Index]) << Name << " signal " << Index;
			EXPECT_EQ(Camera->GetInputTimecodeFormat(Signals[Index]), 2) << Name;
			EXPECT_TRUE(Camera->GetOutputOptionFlag(Signals[Index])) << Name;
		}
		EXPECT_FALSE(Camera->IsSpawned()) << Name;
		Actor->Tags.Add(TEXT("SequencerActor"));
		EXPECT_EQ(Camera->IsSpawned(), Case.bSpawnedByTag) << Name;
	}
}

TEST_F(CameraInterface, PreKeyerCamerasSendTheKeyOnlyWhenTheProjectAsks)
{
	ANorvoCameraPreKeyerFill* Fill = Spawn<ANorvoCameraPreKeyerFill>();
	ANorvoCameraPreKeyerKey* Key = Spawn<ANorvoCameraPreKeyerKey>();
	for (const bool bOutputKey : {true, false})
	{
		Settings->bPreKeyerOutputKey = bOutputKey;
		EXPECT_EQ(Fill->MediaOutputCount(), bOutputKey ? 2 : 1);
		EXPECT_EQ(Key->MediaOutputCount(), bOutputKey ? 2 : 1);
	}
}

