#include "CoreMinimal.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Components/TextRenderComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "Mattes/NorvoSphere.h"
#include "Modules/ModuleManager.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoSceneTest.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
	/** The studio's LiveLink subjects, set up before the studio cameras are placed. */
	class StudioCameras : public FNorvoSceneTest
	{
	protected:
		TSharedPtr<FNorvoLiveLinkSource> Source;

		void AddSubjects(std::initializer_list<const TCHAR*> Subjects)
		{
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			ILiveLinkClient& Client = IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Source = MakeShared<FNorvoLiveLinkSource>();
			Client.AddSource(Source);
			for (const TCHAR* Subject : Subjects)
			{
				ASSERT_TRUE(Source->AddSubject(Subject));
			}
		}

		static FName SubjectOf(const UNorvoLiveLinkComponentController* Controller) { return Controller->SubjectRepresentation.Subject.Name; }
	};
}

TEST_F(StudioCameras, TheProgramCameraFollowsUpToFourStudioCamerasByTheirSubjectOrTheirPlace)
{
	AddSubjects({TEXT("CamA"), TEXT("CamB")});
	ANorvoCameraProgram* Program = Spawn<ANorvoCameraProgram>();
	EXPECT_FALSE(Program->bAutoSetLiveLinkSubject);
	EXPECT_EQ(Program->Tags.Last(), FName(TEXT("StudioProgram")));
	EXPECT_NE(Program->MultiCamPreviewRenderTarget, nullptr);
	ASSERT_EQ(Program->GetSubjectNames().Num(), 2);
	UNorvoLiveLinkComponentController* LiveLink = Program->GetNorvoLiveLink();
	ANorvoSphere* First = Spawn<ANorvoSphere>();
	ANorvoSphere* Third = Spawn<ANorvoSphere>(FVector(400.f, 250.f, 160.f), FRotator(0.f, -20.f, 0.f));

	EXPECT_TRUE(Program->SetActiveCamera(First, 0));
	EXPECT_EQ(SubjectOf(LiveLink), FName(TEXT("CamA")));
	EXPECT_EQ(LiveLink->SubjectRepresentation.Role, UNorvoLiveLinkRole::StaticClass());

	// Without a camera actor the subject still changes, but the program camera keeps following the one it had.
	EXPECT_FALSE(Program->SetActiveCamera(nullptr, 1));
	EXPECT_EQ(SubjectOf(LiveLink), FName(TEXT("CamB")));
	EXPECT_EQ(Program->GetActiveCameraIndex(), 0);

	// Indices outside the four cameras are refused and change nothing.
	for (const int32 Outside : {4, -1})
	{
		Log.Clear();
		EXPECT_FALSE(Program->SetActiveCamera(Third, Outside)) << Outside;
		EXPECT_EQ(Log.Count(TEXT("Only 4 cameras are supported"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 1) << Outside;
		EXPECT_EQ(SubjectOf(LiveLink), FName(TEXT("CamB"))) << Outside;
		EXPECT_EQ(Program->GetActiveCameraIndex(), 0) << Outside;
	}

	// A camera without a subject is followed by copying its place, every frame.
	EXPECT_TRUE(Program->SetActiveCamera(Third, 2));
	EXPECT_TRUE(SubjectOf(LiveLink).IsNone());
	EXPECT_EQ(LiveLink->SubjectRepresentation.Role, nullptr);
	Step();
	EXPECT_TRUE(Program->GetActorTransform().Equals(Third->GetRootComponent()->GetComponentTransform(), 1e-3f));
	Third->SetActorLocation(FVector(-90.f, 30.f, 200.f));
	Step();
	EXPECT_TRUE(Program->GetActorLocation().Equals(FVector(-90.f, 30.f, 200.f), 1e-3f));
}

TEST_F(StudioCameras, APreviewCameraTakesTheSubjectLabelTextAndTargetOfItsNumber)
{
	AddSubjects({TEXT("Cam1"), TEXT("cam3")});
	ANorvoCameraPreview* Preview = Spawn<ANorvoCameraPreview>();
	const FString DefaultLabel = Preview->GetActorLabel();
	UNorvoSceneCaptureComponent2D* Capture = Preview->GetSceneCapture();
	ASSERT_NE(Capture, nullptr);
	EXPECT_EQ(Capture->CaptureSource, SCS_FinalColorLDR);
	EXPECT_EQ(Capture->PrimitiveRenderMode, ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives);
	EXPECT_FALSE(Capture->PostProcessSettings.bOverride_ScreenPercentage) << "the target's resolution is its own";
	ASSERT_NE(Capture->CaptureMesh, nullptr);
	EXPECT_EQ(Capture->CaptureMesh->GetName(), TEXT("NorvoCam_SM"));
	EXPECT_NE(Preview->GetIdentTextRender()->Font, nullptr);

	for (const int32 Nothing : {0, -2})
	{
		Preview->SetCameraIdent(Nothing);
		EXPECT_EQ(Preview->GetCameraIndent(), 0);
		EXPECT_EQ(Preview->GetActorLabel(), DefaultLabel);
		EXPECT_EQ(Preview->GetOutputRenderTarget(), nullptr);
	}

	Preview->SetCameraIdent(3);
	EXPECT_EQ(Preview->GetCameraIndent(), 3);
	EXPECT_EQ(Preview->GetActorLabel(), TEXT("Camera-3"));
	EXPECT_EQ(Preview->GetIdentTextRender()->Text.ToString(), TEXT("3"));
	ASSERT_NE(Preview->GetOutputRenderTarget(), nullptr);
	EXPECT_EQ(Preview->GetOutputRenderTarget()->GetName(), TEXT("Camera3SceneTarget"));
	EXPECT_EQ(Capture->TextureTarget, Preview->GetOutputRenderTarget());
	EXPECT_FALSE(Capture->IsComponentTickEnabled());
	EXPECT_EQ(SubjectOf(Preview->GetNorvoLiveLink()), FName(TEXT("cam3"))) << "the subject is matched ignoring case";
	EXPECT_EQ(Preview->GetNorvoLiveLink()->SubjectRepresentation.Role, UNorvoLiveLinkRole::StaticClass());

	// Switched on by a Blueprint, its tick gives the capture the tracked lens.
	FLiveLinkNorvoFrameData Frame;
	Frame.bHasLensData = true;
	Frame.FxVirtualCam = 1920.f;
	ASSERT_TRUE(Source->PushFrame(TEXT("cam3"), Frame));
	Preview->Tick(0.04f);
	EXPECT_NEAR(Capture->FOVAngle, 90.f, 1e-3f);
}

TEST_F(StudioCameras, APreviewCameraTakesItsFieldOfViewOnlyFromAUsableFocalValue)
{
	AddSubjects({TEXT("Cam2")});
	ANorvoCameraPreview* Preview = Spawn<ANorvoCameraPreview>();
	Preview->SetCameraIdent(2);
	UNorvoSceneCaptureComponent2D* Capture = Preview->GetSceneCapture();
	struct FCase
	{
		float Focal;
		/** The field of view after the frame: 2 x atan(1920 / focal) degrees, or the one before it. */
		float FieldOfView;
	};
	const FCase Cases[] = {
		{1920.f, 90.f},
		{960.f, 126.869898f},
		{0.f, 126.869898f},
		{3840.f, 53.130102f},
		{-1920.f, 53.130102f},
		{std::numeric_limits<float>::quiet_NaN(), 53.130102f},
		{std::numeric_limits<float>::infinity(), 53.130102f},
	};
	for (const FCase& Case : Cases)
	{
		FLiveLinkNorvoFrameData Frame;
		Frame.bHasLensData = true;
		Frame.FxVirtualCam = Case.Focal;
		ASSERT_TRUE(Source->PushFrame(TEXT("Cam2"), Frame));
		Preview->Tick(0.04f);
		EXPECT_NEAR(Capture->FOVAngle, Case.FieldOfView, 1e-3f) << "focal " << Case.Focal;
	}
}
