#include "Cameras/NorvoCameraPreview.h"

#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Components/TextRenderComponent.h"
#include "Engine/Font.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Materials/MaterialInterface.h"
#include "NorvoLiveLinkClient.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	/** Degrees of a field of view from a lens focal value in pixels of a 1920-wide image: 2 x atan(1920 / f). */
	constexpr float DegreesPerHalfAngleRadian = 114.59155f;
	constexpr float ReferenceImageWidth = 1920.f;
}

ANorvoCameraPreview::ANorvoCameraPreview()
{
	Tags.Add(TEXT("NorvoCamera"));
	Tags.Add(TEXT("NorvoCameraPreview"));
	PrimaryActorTick.bCanEverTick = false;

	NorvoLiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("NorvoLiveLink"));

	SceneCapture = CreateDefaultSubobject<UNorvoSceneCaptureComponent2D>(TEXT("SceneCapture"));
	SceneCapture->PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives;
	SceneCapture->CaptureSource = SCS_FinalColorLDR;
	// The base camera's overrides, at the target's own resolution.
	FPostProcessSettings& PostProcess = SceneCapture->PostProcessSettings;
	PostProcess.bOverride_MotionBlurAmount = true;
	PostProcess.MotionBlurAmount = 0.f;
	PostProcess.bOverride_VignetteIntensity = true;
	PostProcess.VignetteIntensity = 0.f;
	PostProcess.bOverride_LensFlareIntensity = true;
	PostProcess.LensFlareIntensity = 0.f;
	PostProcess.bOverride_AutoExposureMethod = true;
	PostProcess.AutoExposureMethod = AEM_Manual;
	PostProcess.bOverride_AutoExposureBias = true;
	PostProcess.AutoExposureBias = -1.f;
	PostProcess.bOverride_AutoExposureApplyPhysicalCameraExposure = true;
	PostProcess.AutoExposureApplyPhysicalCameraExposure = false;
	SceneCapture->ComponentTags.Add(TEXT("Scene"));

	IdentTextRender = CreateDefaultSubobject<UTextRenderComponent>(TEXT("IdentTextRender"));
	static ConstructorHelpers::FObjectFinderOptional<UFont> Font(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/WhiteBoardFont"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> FontMaterial(TEXT("/NorvoTessaly/PreFabs/NorvoSlate/WhiteBoardFont_Mat"));
	if (Font.Get() && FontMaterial.Get())
	{
		IdentTextRender->SetupAttachment(RootComponent);
		IdentTextRender->SetFont(Font.Get());
		IdentTextRender->SetTextMaterial(FontMaterial.Get());
		IdentTextRender->SetHorizontalAlignment(EHTA_Center);
		IdentTextRender->SetVerticalAlignment(EVRTA_TextCenter);
		IdentTextRender->SetRelativeTransform(FTransform(FRotator(0.f, -135.f, 0.f), FVector(0.f, 0.f, 50.f), FVector(1.f, 1.f, 1.f)));
		IdentTextRender->SetHiddenInGame(true);
		if (RootComponent)
		{
			RootComponent->SetHiddenInGame(true);
		}
	}
}

void ANorvoCameraPreview::BeginPlay()
{
	Super::BeginPlay();
	// The capture renders only when the multiview asks for it.
	if (SceneCapture)
	{
		SceneCapture->SetComponentTickEnabled(false);
	}
}

void ANorvoCameraPreview::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	UpdateLiveLinkSubject();
}

void ANorvoCameraPreview::SetCameraIdent(int32 N)
{
	if (N <= 0)
	{
		return;
	}
	CameraIdent = N;
	UpdateLiveLinkSubject();
#if WITH_EDITOR
	// Labels exist in the editor only; a game tells the cameras apart by their ident text.
	SetActorLabel(FString::Printf(TEXT("Camera-%d"), N));
#endif
	if (IdentTextRender)
	{
		IdentTextRender->SetText(FText::AsNumber(N));
	}
	const FString TargetPath = FString::Printf(TEXT("/NorvoTessaly/StudioPreview/Camera%dSceneTarget"), N);
	OutputRenderTarget = LoadObject<UTextureRenderTarget2D>(nullptr, *TargetPath);
	if (SceneCapture)
	{
		SceneCapture->TextureTarget = OutputRenderTarget;
		SceneCapture->SetComponentTickEnabled(false);
	}
}

void ANorvoCameraPreview::UpdateLiveLinkSubject()
{
	ILiveLinkClient* Client = CameraIdent > 0 ? NorvoLiveLinkClient::Find() : nullptr;
	if (!Client || !NorvoLiveLink || NorvoLiveLink->IsBeingDestroyed())
	{
		return;
	}
	const FString Wanted = FString::Printf(TEXT("Cam%d"), CameraIdent);
	if (NorvoLiveLink->SubjectRepresentation.Subject.Name.ToString().Equals(Wanted, ESearchCase::IgnoreCase))
	{
		return;
	}
	for (const FLiveLinkSubjectKey& Key : Client->GetSubjects(false, false))
	{
		if (Key.SubjectName.Name.ToString().Equals(Wanted, ESearchCase::IgnoreCase))
		{
			FLiveLinkSubjectRepresentation Representation;
			Representation.Subject = Key.SubjectName;
			Representation.Role = UNorvoLiveLinkRole::StaticClass();
			NorvoLiveLink->SubjectRepresentation = Representation;
			NorvoLiveLink->OnSubjectRoleChanged();
			return;
		}
	}
}

void ANorvoCameraPreview::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!NorvoLiveLink || !SceneCapture)
	{
		return;
	}
	const FLiveLinkNorvoFrameData Frame = NorvoLiveLink->GetTrackingData();
	// Only a focal length the lens can have: an infinite one would close the view to 0 degrees.
	if (Frame.FxVirtualCam > 0.f && FMath::IsFinite(Frame.FxVirtualCam))
	{
		SceneCapture->FOVAngle = DegreesPerHalfAngleRadian * FMath::Atan(ReferenceImageWidth / Frame.FxVirtualCam);
	}
}
