#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "GameFramework/PlayerController.h"
#include "Misc/FileHelper.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	/** Cameras placed in the editor world; the manager ticks with the editor's frames. */
	class MultiCameraManagerTest : public FNorvoSceneTest
	{
	protected:
		UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
		}

		template <class T = ANorvoCameraVFX>
		T* SpawnNamed(const TCHAR* Name)
		{
			FActorSpawnParameters Parameters;
			Parameters.Name = Name;
			return World()->SpawnActor<T>(Parameters);
		}

		FString ActiveName() const
		{
			const AActor* Active = Manager->GetActiveCameraActor().Get();
			return Active ? Active->GetName() : FString(TEXT("none"));
		}

		/** Steps until a camera is active; the first tick with cameras asks for the first of them. */
		bool StepUntilActive(int32 MaxFrames = 20)
		{
			return Engine.StepFramesUntil([this]() { return Manager->HasActiveCamera(); }, MaxFrames);
		}

		static TArray<FString> Names(const TArray<AActor*>& Actors)
		{
			TArray<FString> Result;
			for (const AActor* Actor : Actors)
			{
				Result.Add(Actor->GetName());
			}
			return Result;
		}
	};
}

TEST_F(MultiCameraManagerTest, ASwitchLandsOnTheTickAfterItsFrameDelayCountedDown)
{
	SpawnNamed(TEXT("CamA"));
	SpawnNamed(TEXT("CamB"));
	Step();
	EXPECT_TRUE(Manager->HasPendingCamera()) << "nothing was active: the first camera is asked for";
	EXPECT_FALSE(Manager->HasActiveCamera());
	Step(4);
	EXPECT_FALSE(Manager->HasActiveCamera());
	Step();
	EXPECT_EQ(ActiveName(), TEXT("CamA"));

	const struct
	{
		int32 Delay;
		const TCHAR* Target;
		int32 Ticks;
	} Cases[] = {{4, TEXT("CamB"), 5}, {0, TEXT("CamA"), 1}, {2, TEXT("CamB"), 3}};
	for (const auto& Case : Cases)
	{
		Manager->CameraSwitchFrameDelay = Case.Delay;
		const FString Before = ActiveName();
		AActor* Target = FindObject<AActor>(World()->PersistentLevel, Case.Target);
		ASSERT_TRUE(Manager->SetActiveCamera(Target)) << Case.Delay;
		Step(Case.Ticks - 1);
		EXPECT_EQ(ActiveName(), Before) << "delay " << Case.Delay;
		Step();
		EXPECT_EQ(ActiveName(), Case.Target) << "delay " << Case.Delay;
	}
}

TEST_F(MultiCameraManagerTest, ARequestWhileASwitchWaitsIsRefusedAndTheCurrentCameraIsNoSwitch)
{
	AActor* CamA = SpawnNamed(TEXT("CamA"));
	AActor* CamB = SpawnNamed(TEXT("CamB"));
	AActor* CamC = SpawnNamed(TEXT("CamC"));
	ASSERT_TRUE(StepUntilActive());
	int32 Broadcasts = 0;
	Manager->OnActiveCameraChanged().AddLambda([&Broadcasts](TWeakObjectPtr<AActor> Active, TWeakObjectPtr<AActor>) { Broadcasts += Active.IsValid() ? 1 : 0; });

	EXPECT_TRUE(Manager->SetActiveCameraIndex(0));
	EXPECT_TRUE(Manager->SetActiveCamera(CamA));
	Step(6);
	EXPECT_EQ(Broadcasts, 0) << "the active camera asked for again is no switch";

	EXPECT_TRUE(Manager->SetActiveCamera(CamB));
	EXPECT_FALSE(Manager->SetActiveCamera(CamC)) << "refused, not queued";
	EXPECT_FALSE(Manager->SetActiveCamera(CamA));
	EXPECT_FALSE(Manager->SetActiveCameraIndex(2));
	Step(5);
	EXPECT_EQ(ActiveName(), TEXT("CamB"));
	EXPECT_EQ(Broadcasts, 1);
	EXPECT_TRUE(Manager->IsActiveCameraIndex(1));
	EXPECT_TRUE(Manager->SetActiveCamera(CamC)) << "accepted again once the switch landed";

	EXPECT_FALSE(Manager->SetActiveCameraIndex(7));
	EXPECT_FALSE(Manager->SetActiveCameraIndex(-1));
	Log.Clear();
	EXPECT_FALSE(Manager->SetActiveCamera(nullptr));
	EXPECT_EQ(Log.Count(TEXT("No camera provided"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 1);
	AActor* Stranger = World()->SpawnActor<AActor>();
	EXPECT_FALSE(Manager->SetActiveCamera(Stranger));
	EXPECT_EQ(Log.Count(FString::Printf(TEXT("Camera %s not found"), *Stranger->GetName()), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 1);
}

TEST_F(MultiCameraManagerTest, ACameraDeletedWhileItsSwitchWaitsIsNotSwitchedTo)
{
	SpawnNamed(TEXT("CamA"));
	AActor* CamB = SpawnNamed(TEXT("CamB"));
	ASSERT_TRUE(StepUntilActive());
	int32 Broadcasts = 0;
	Manager->OnActiveCameraChanged().AddLambda([&Broadcasts](TWeakObjectPtr<AActor> Active, TWeakObjectPtr<AActor>) { Broadcasts += Active.IsValid() ? 1 : 0; });
	ASSERT_TRUE(Manager->SetActiveCamera(CamB));
	Step(2);
	CamB->Destroy();
	CollectGarbage(RF_NoFlags);
	Step(4);
	EXPECT_EQ(ActiveName(), TEXT("CamA")) << "the request lapsed; the active camera stayed";
	EXPECT_EQ(Broadcasts, 0);
	EXPECT_TRUE(Manager->SetActiveCameraIndex(0)) << "no switch waits any more";
}

TEST_F(MultiCameraManagerTest, CamerasAreSortedByNameWithoutUnderscoresIgnoringCase)
{
	for (const TCHAR* Name : {TEXT("Cam10"), TEXT("NorvoCameraVFX_1"), TEXT("Cam2"), TEXT("cam_3"), TEXT("NorvoCameraVFX"), TEXT("CAM1")})
	{
		SpawnNamed(Name);
	}
	// Tagged as a camera but no camera: left out.
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Cam0");
	World()->SpawnActor<AActor>(Parameters)->Tags.Add(TEXT("NorvoCamera"));
	Manager->ReloadCameras();
	const TArray<FString> Expected = {TEXT("CAM1"), TEXT("Cam10"), TEXT("Cam2"), TEXT("cam_3"), TEXT("NorvoCameraVFX"), TEXT("NorvoCameraVFX_1")};
	EXPECT_EQ(Names(Manager->GetCameras()), Expected);

	// A deleted camera drops out of the list; asking for its place reads the list again.
	FindObject<AActor>(World()->PersistentLevel, TEXT("Cam2"))->Destroy();
	EXPECT_FALSE(Names(Manager->GetCameras()).Contains(TEXT("Cam2")));
	EXPECT_TRUE(Manager->SetActiveCameraIndex(2));
	Step(5);
	EXPECT_EQ(ActiveName(), TEXT("cam_3")) << "the list was read again: Cam2 no longer holds a place";
}

TEST_F(MultiCameraManagerTest, AWorldWithoutCamerasIsReportedOnce)
{
	Step(5);
	EXPECT_EQ(Log.Count(TEXT("No cameras found."), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning), 1);
	EXPECT_FALSE(Manager->HasPendingCamera());
	EXPECT_FALSE(Manager->GetActiveCameraActor().IsValid());
}

TEST_F(MultiCameraManagerTest, ThePlayersViewFollowsTheActiveCameraWithoutBlend)
{
	SpawnNamed(TEXT("CamA"));
	SpawnNamed(TEXT("CamB"));
	ASSERT_TRUE(Engine.StartPlayInEditor());
	UWorld* PlayWorld = Engine.GetPlayWorld();
	APlayerController* Player = PlayWorld->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	ASSERT_TRUE(Engine.StepFramesUntil([&]() { return Manager->HasActiveCamera() && Player->GetViewTarget() != Player; }, 30));

	AActor* Active = Manager->GetActiveCameraActor().Get();
	ASSERT_NE(Active, nullptr);
	EXPECT_EQ(Active->GetWorld(), PlayWorld) << "the play session's copy";
	EXPECT_EQ(Active->GetName(), TEXT("CamA"));
	EXPECT_EQ(Player->GetViewTarget(), Active);
	const FViewTargetTransitionParams& Blend = Player->PlayerCameraManager->BlendParams;
	EXPECT_EQ(Blend.BlendTime, 0.f);
	EXPECT_EQ(Blend.BlendFunction, VTBlend_Linear);
	EXPECT_EQ(Blend.BlendExp, 0.f);
	EXPECT_FALSE(Blend.bLockOutgoing);
	EXPECT_TRUE(Log.Contains(TEXT("Active camera changed to CamA")));

	ASSERT_TRUE(Manager->SetActiveCameraIndex(1));
	Step(4);
	EXPECT_EQ(Player->GetViewTarget(), Active);
	Step();
	ASSERT_NE(Player->GetViewTarget(), nullptr);
	EXPECT_EQ(Player->GetViewTarget()->GetName(), TEXT("CamB"));
	ASSERT_TRUE(Engine.StopPlayInEditor());
}

namespace
{
	struct FPayloadCase
	{
		const char* Name;
		ENorvoVirtualProductionMode Mode;
		const TCHAR* ExpectedKey;
	};

	void PrintTo(const FPayloadCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class ActiveCameraPayload : public MultiCameraManagerTest, public ::testing::WithParamInterface<FPayloadCase>
	{
	};
}

TEST_P(ActiveCameraPayload, CarriesTheKeyCameraOnlyInPreKeyerMode)
{
	Settings->Mode = GetParam().Mode;
	TArray<FString> Events;
	Manager->OnActiveCameraChanged().AddLambda([&Events](TWeakObjectPtr<AActor> Active, TWeakObjectPtr<AActor> Key)
	{
		Events.Add(FString::Printf(TEXT("%s/%s"), Active.IsValid() ? *Active->GetName() : TEXT("-"), Key.IsValid() ? *Key->GetName() : TEXT("-")));
	});
	SpawnNamed<ANorvoCameraPreKeyerFill>(TEXT("Fill"));
	SpawnNamed<ANorvoCameraPreKeyerKey>(TEXT("Key"));
	ASSERT_TRUE(StepUntilActive());
	ASSERT_FALSE(Events.IsEmpty());
	EXPECT_EQ(Events[0], TEXT("-/-")) << "placing a camera reloads the list, which announces no camera first";
	EXPECT_EQ(Events.Last(), FString(TEXT("Fill/")) + GetParam().ExpectedKey);
}

INSTANTIATE_TEST_SUITE_P(Modes, ActiveCameraPayload, ::testing::Values(
	FPayloadCase{"PreKeyer", ENorvoVirtualProductionMode::ZVP_PreKeyer, TEXT("Key")},
	FPayloadCase{"VFX", ENorvoVirtualProductionMode::ZVP_VFX, TEXT("-")}),
	[](const ::testing::TestParamInfo<FPayloadCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	struct FLevelLoadCase
	{
		const char* Name;
		TArray<const TCHAR*> OtherMapCameras;
		const TCHAR* Expected;
		/** Frames from the load until the switch lands, or -1 when it is asked for again. */
		int32 FramesToLand;
	};

	void PrintTo(const FLevelLoadCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class LevelLoadDuringSwitch : public MultiCameraManagerTest, public ::testing::WithParamInterface<FLevelLoadCase>
	{
	protected:
		void WriteOtherMap(const TArray<const TCHAR*>& Cameras)
		{
			FString Map = TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Engine.World Name=Other\n\t\tBegin Object Class=/Script/Engine.Level Name=PersistentLevel\n");
			Map += TEXT("\t\t\tBegin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n\t\t\tEnd Object\n");
			for (const TCHAR* Camera : Cameras)
			{
				Map += FString::Printf(TEXT("\t\t\tBegin Object Class=/Script/NorvoVirtualProduction.NorvoCameraVFX Name=%s\n\t\t\tEnd Object\n"), Camera);
			}
			Map += TEXT("\t\tEnd Object\n\tEnd Object\nEnd Package\n");
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Map, *(Engine.GetProjectDir() / TEXT("Content/Maps/Other.umap"))));
		}
	};
}

TEST_P(LevelLoadDuringSwitch, AWaitingSwitchGoesOnOnlyToItsOwnCamera)
{
	const FLevelLoadCase& Case = GetParam();
	ASSERT_NO_FATAL_FAILURE(WriteOtherMap(Case.OtherMapCameras));
	SpawnNamed(TEXT("CamA"));
	SpawnNamed(TEXT("CamB"));
	AActor* CamC = SpawnNamed(TEXT("CamC"));
	ASSERT_TRUE(StepUntilActive());
	ASSERT_TRUE(Manager->SetActiveCamera(CamC));
	Step(2);

	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Other")));
	EXPECT_FALSE(Manager->HasActiveCamera()) << "a level load leaves nothing active";
	int32 Frames = 0;
	while (!Manager->HasActiveCamera() && Frames < 20)
	{
		Step();
		++Frames;
		// Whatever is active is a camera of the new level: never a stale place in the list.
		EXPECT_TRUE(!Manager->HasActiveCamera() || Manager->GetActiveCameraActor().IsValid()) << "frame " << Frames;
	}
	EXPECT_EQ(ActiveName(), Case.Expected);
	EXPECT_EQ(Manager->GetActiveCameraActor()->GetWorld(), World());
	if (Case.FramesToLand > 0)
	{
		EXPECT_EQ(Frames, Case.FramesToLand) << "the countdown goes on where it was";
	}
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLoadDuringSwitch, ::testing::Values(
	FLevelLoadCase{"SameCameras", {TEXT("CamA"), TEXT("CamB"), TEXT("CamC")}, TEXT("CamC"), 3},
	FLevelLoadCase{"FewerCameras", {TEXT("Alpha"), TEXT("Zed")}, TEXT("Alpha"), -1},
	FLevelLoadCase{"OtherCameras", {TEXT("Alpha"), TEXT("Mid"), TEXT("Zed")}, TEXT("Alpha"), -1}),
	[](const ::testing::TestParamInfo<FLevelLoadCase>& Info) { return std::string(Info.param.Name); });
