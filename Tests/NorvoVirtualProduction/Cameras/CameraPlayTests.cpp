#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/PlayerController.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "NorvoLensDistortionBlueprintBase.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	/** Cameras started in a play-in-editor world of a project in AR mode. */
	class CameraPlay : public FNorvoSceneTest
	{
	protected:
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
			ASSERT_TRUE(Engine.StartPlayInEditor());
		}

		UWorld* PlayWorld() const { return Engine.GetPlayWorld(); }

		/** A camera spawned into play as a take's level sequence spawns it: tagged before its construction. */
		template <class T>
		T* SpawnFromSequence()
		{
			T* Camera = PlayWorld()->SpawnActorDeferred<T>(T::StaticClass(), FTransform::Identity);
			Camera->Tags.Add(TEXT("SequencerActor"));
			Camera->GetNorvoLiveLink()->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(TEXT("CamA")));
			Camera->GetNorvoLiveLink()->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			Camera->FinishSpawning(FTransform::Identity);
			return Camera;
		}

		FString InputMode() const
		{
			APlayerController* Player = PlayWorld()->GetFirstPlayerController();
			return Player ? Player->GetStandInInputMode() : FString(TEXT("no player"));
		}
	};

	struct FModeCase
	{
		UClass* Class;
		ENorvoVirtualProductionMode Mode;
		bool bSupported;
	};
}

TEST_F(CameraPlay, ACameraOfAnotherModeSaysSoAtPlayAndTakesNoFurtherStep)
{
	const FModeCase Cases[] = {
		{ANorvoCameraVFX::StaticClass(), ENorvoVirtualProductionMode::ZVP_AR, false},
		{ANorvoCameraPostKeyer::StaticClass(), ENorvoVirtualProductionMode::ZVP_VFX, false},
		{ANorvoCameraProgram::StaticClass(), ENorvoVirtualProductionMode::ZVP_StudioProgram, false},
		{ANorvoCameraAR::StaticClass(), ENorvoVirtualProductionMode::ZVP_AR, true},
		{ANorvoCameraRecord::StaticClass(), ENorvoVirtualProductionMode::ZVP_Recorder, true},
	};
	const UEnum* Modes = StaticEnum<ENorvoVirtualProductionMode>();
	for (const FModeCase& Case : Cases)
	{
		Settings->Mode = Case.Mode;
		Log.Clear();
		const FString Before = InputMode();
		AActor* Camera = PlayWorld()->SpawnActor(Case.Class);
		ASSERT_NE(Camera, nullptr);
		const FString Expected = FString::Printf(TEXT("%s mode is not supported by this camera (%s). Check your Project Settings"), *Modes->GetNameStringByValue((int64)Case.Mode), *Camera->GetName());
		EXPECT_EQ(Log.Count(Expected, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), Case.bSupported ? 0 : 1) << TCHAR_TO_UTF8(*Expected);
		EXPECT_EQ(InputMode(), Case.bSupported ? FString(TEXT("GameOnly")) : Before) << TCHAR_TO_UTF8(*Camera->GetName()) << ": only a camera of the mode captures the cursor";
		Camera->Destroy();
	}
}

TEST_F(CameraPlay, TheRecordCameraRendersGraphicsOnlyWhenItsTakeIsReplayed)
{
	ANorvoCameraRecord* Live = PlayWorld()->SpawnActor<ANorvoCameraRecord>();
	EXPECT_FALSE(Live->bCGEnabled);
	EXPECT_FALSE(Live->bVideoEnabled);
	EXPECT_FALSE(Live->bAutoSetLiveLinkSubject);
	EXPECT_EQ(Live->GetCameraComponent()->PostProcessSettings.ScreenPercentage, 10.f);
	EXPECT_FALSE(Live->GetCameraComponent()->PostProcessSettings.bOverride_AutoExposureBias);
	EXPECT_TRUE(Live->GetCameraComponent()->PostProcessSettings.bOverride_LensFlareIntensity) << "the other overrides stay";

	ANorvoCameraRecord* Replayed = SpawnFromSequence<ANorvoCameraRecord>();
	EXPECT_TRUE(Replayed->bCGEnabled);
	EXPECT_EQ(Replayed->GetCameraComponent()->PostProcessSettings.ScreenPercentage, 110.f);

	Engine.StepFrames(1);
	EXPECT_EQ(NorvoSceneTest::Scalar(Live->PPAfterTonemapperMaterialInstance, TEXT("EnableCG")), 0.f);
	EXPECT_EQ(NorvoSceneTest::Scalar(Live->PPAfterTonemapperMaterialInstance, TEXT("EnableVideo")), 0.f);
	EXPECT_EQ(NorvoSceneTest::Scalar(Replayed->PPAfterTonemapperMaterialInstance, TEXT("EnableCG")), 1.f);
}

TEST_F(CameraPlay, ACameraReplayingATakeFollowsItsRecordingNotTheLiveStage)
{
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
	ANorvoCameraVFX* Camera = SpawnFromSequence<ANorvoCameraVFX>();
	EXPECT_TRUE(Camera->IsSpawned());
	EXPECT_FALSE(Camera->bVideoEnabled);
	EXPECT_TRUE(Camera->GetNorvoLiveLink()->SubjectRepresentation.Subject.IsNone()) << "the subject is cleared at construction";
	EXPECT_EQ(Camera->GetNorvoLiveLink()->SubjectRepresentation.Role, nullptr);
	UNorvoLensDistortionBlueprintBase* Distortion = Cast<UNorvoLensDistortionBlueprintBase>(Camera->GetDistortionBlueprint());
	ASSERT_NE(Distortion, nullptr);
	EXPECT_FALSE(Distortion->bUseLiveLensData);
	EXPECT_TRUE(Distortion->bDistortInEditor);
}

TEST_F(FNorvoSceneTest, BlendablesEditedByHandStayUnlessATakesSequenceSpawnedTheCamera)
{
	ANorvoCameraVFX* Camera = Spawn<ANorvoCameraVFX>();
	TArray<FWeightedBlendable>& Blendables = Camera->GetCameraComponent()->PostProcessSettings.WeightedBlendables.Array;
	ASSERT_EQ(Blendables.Num(), 4);
	const UObject* const Expected[] = {Camera->PPBeforeTranslucencyMaterialInstance, Camera->PPSSRInputMaterialInstance, Camera->PPBeforeTonemapperMaterialInstance, Camera->PPAfterTonemapperMaterialInstance};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Blendables[Index].Object, Expected[Index]) << Index;
		EXPECT_EQ(Blendables[Index].Weight, 1.f) << Index;
	}

	Blendables = {FWeightedBlendable(0.5f, Camera->PPAfterTonemapperMaterialInstance)};
	Camera->PostEditMove(true);
	EXPECT_EQ(Blendables.Num(), 1) << "the operator's choice stays";

	Camera->Tags.Add(TEXT("SequencerActor"));
	Camera->PostEditMove(true);
	EXPECT_EQ(Blendables.Num(), 4);
}

TEST_F(FNorvoSceneTest, TheCameraRigIsBuiltAsTheCompositingExpectsIt)
{
	ANorvoCameraVFX* Camera = Spawn<ANorvoCameraVFX>();
	EXPECT_EQ(Camera->Tags, (TArray<FName>{TEXT("NorvoCamera"), TEXT("QLR-Remove"), TEXT("NorvoCameraVFX")}));
	UCameraComponent* CameraComponent = Camera->GetCameraComponent();
	ASSERT_NE(CameraComponent, nullptr);
	EXPECT_EQ(CameraComponent->GetName(), TEXT("GameCamera"));
	USceneComponent* Transform = CameraComponent->GetAttachParent();
	ASSERT_NE(Transform, nullptr);
	EXPECT_EQ(Transform->GetName(), TEXT("NorvoTransform"));
	EXPECT_TRUE(Transform->ComponentHasTag(TEXT("DistortionTransform")));
	EXPECT_EQ(Transform->GetAttachParent(), Camera->GetRootComponent());
	EXPECT_TRUE(CameraComponent->bConstrainAspectRatio);
	const FPostProcessSettings& PostProcess = CameraComponent->PostProcessSettings;
	EXPECT_TRUE(PostProcess.bOverride_ScreenPercentage && PostProcess.bOverride_MotionBlurAmount && PostProcess.bOverride_VignetteIntensity && PostProcess.bOverride_LensFlareIntensity
		&& PostProcess.bOverride_AutoExposureMethod && PostProcess.bOverride_AutoExposureBias && PostProcess.bOverride_AutoExposureApplyPhysicalCameraExposure);
	EXPECT_EQ(PostProcess.ScreenPercentage, 200.f);
	EXPECT_EQ(PostProcess.AutoExposureMethod, AEM_Manual);
	EXPECT_EQ(PostProcess.AutoExposureBias, -1.f);
	EXPECT_FALSE(PostProcess.AutoExposureApplyPhysicalCameraExposure);
	ASSERT_NE(CameraComponent->CameraMesh, nullptr);
	EXPECT_EQ(CameraComponent->CameraMesh->GetPathName(), TEXT("/NorvoTessaly/Editor/NorvoCam_SM.NorvoCam_SM"));
	ASSERT_NE(Camera->GetDistortionBlueprint(), nullptr);
	EXPECT_EQ(Camera->GetDistortionBlueprint()->GetClass()->GetPathName(), TEXT("/NorvoHalvio/Blueprints/NorvoLensDistortion_BP.NorvoLensDistortion_BP_C"));
	EXPECT_TRUE(Camera->ShouldTickIfViewportsOnly());
}
