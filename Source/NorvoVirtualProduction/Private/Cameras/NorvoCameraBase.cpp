#include "Cameras/NorvoCameraBase.h"

#include "Camera/CameraComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "INorvoVirtualProduction.h"
#include "Kismet/GameplayStatics.h"
#include "Media/NorvoMediaReceiver.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "NorvoLensDistortionBlueprintBase.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/ConstructorHelpers.h"

ANorvoCameraBase::ANorvoCameraBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCamera"));
	Tags.Add(TEXT("QLR-Remove"));
	PrimaryActorTick.bCanEverTick = true;

	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));

	NorvoTransform = CreateDefaultSubobject<USceneComponent>(TEXT("NorvoTransform"));
	NorvoTransform->SetupAttachment(RootComponent);
	NorvoTransform->SetRelativeLocation(FVector(0.f, 0.f, 0.f));
	NorvoTransform->SetRelativeRotation(FRotator(0.f, 0.f, 0.f));
	NorvoTransform->ComponentTags.Add(TEXT("DistortionTransform"));

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("GameCamera"));
	Camera->SetupAttachment(NorvoTransform);
	Camera->bConstrainAspectRatio = true;
	// The compositing materials receive the rendered scene untouched by the engine's own lens and exposure effects.
	FPostProcessSettings& PostProcess = Camera->PostProcessSettings;
	PostProcess.bOverride_ScreenPercentage = true;
	PostProcess.ScreenPercentage = 200.f;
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
#if WITH_EDITORONLY_DATA
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> CameraMesh(TEXT("/NorvoTessaly/Editor/NorvoCam_SM"));
	Camera->CameraMesh = CameraMesh.Get();
#endif

	NorvoLiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("NorvoLiveLink"));

	// The lens-distortion Blueprint lives with the tracking companion; without it the camera has no distortion.
	if (FModuleManager::Get().LoadModule(TEXT("NorvoTracking")))
	{
		static ConstructorHelpers::FClassFinder<USceneComponent> DistortionClass(TEXT("/NorvoHalvio/Blueprints/NorvoLensDistortion_BP"));
		if (DistortionClass.Succeeded() && DistortionClass.Class->IsChildOf(USceneComponent::StaticClass()))
		{
			NorvoDistortionBPClass = DistortionClass.Class;
			NorvoDistortionBlueprint = Cast<USceneComponent>(CreateDefaultSubobject(TEXT("NorvoLensDistortion"), USceneComponent::StaticClass(), NorvoDistortionBPClass.Get(), false, false));
		}
	}

	// Cameras register with the manager as they are placed and start playing: it exists from the first camera on.
	UNorvoMultiCameraManager::Get();
}

bool ANorvoCameraBase::IsSpawned()
{
	return ActorHasTag(TEXT("SequencerActor"));
}

void ANorvoCameraBase::SetRequiresVideoAssetUpdate()
{
	bVideoMaterialsReady = false;
}

void ANorvoCameraBase::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	if (IsSpawned() && NorvoLiveLink)
	{
		// A camera replaying a take follows its recorded tracks, not a live subject.
		NorvoLiveLink->SetSubjectRepresentation(FLiveLinkSubjectRepresentation());
	}
	UWorld* World = GetWorld();
	if (World && World->IsEditorWorld())
	{
		SubscribeToLevelActorEvents();
	}
	UpdateMediaReceiversCache();
}

void ANorvoCameraBase::PostActorCreated()
{
	Super::PostActorCreated();
	if (UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get())
	{
		Manager->ReloadCameras();
	}
	UpdateMediaReceiversCache();
	if (UWorld* World = GetWorld())
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			EnableCustomDepthOnActor(*It);
		}
	}
}

void ANorvoCameraBase::BeginPlay()
{
	Super::BeginPlay();
	if (IsSpawned())
	{
		// A take being replayed shows graphics only, with the lens it recorded.
		bVideoEnabled = false;
		if (UNorvoLensDistortionBlueprintBase* Distortion = Cast<UNorvoLensDistortionBlueprintBase>(NorvoDistortionBlueprint))
		{
			Distortion->bUseLiveLensData = false;
		}
		return;
	}

	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && !IsAllowedMode(Settings->Mode))
	{
		const UEnum* ModeEnum = StaticEnum<ENorvoVirtualProductionMode>();
		const FString ModeName = ModeEnum ? ModeEnum->GetNameStringByValue((int64)Settings->Mode) : FString::FromInt((int32)Settings->Mode);
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("%s mode is not supported by this camera (%s). Check your Project Settings"), *ModeName, *GetName());
		return;
	}

	if (bShouldAutoCaptureCursor)
	{
		if (APlayerController* PlayerController = UGameplayStatics::GetPlayerController(this, 0))
		{
			PlayerController->SetInputMode(FInputModeGameOnly());
		}
	}
	UpdateMediaReceiversCache();
	if (UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get())
	{
		Manager->SetActiveCamera(this, true, bVideoEnabled);
	}
}

void ANorvoCameraBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	ClearPlayFlags();
	Super::EndPlay(EndPlayReason);
}

void ANorvoCameraBase::ClearPlayFlags()
{
	bVideoMaterialsReady = false;
	TimecodeTakeSerial.Reset();
}

void ANorvoCameraBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!bVideoMaterialsReady)
	{
		for (UMaterialInstanceDynamic* Material : PPMaterialsCache)
		{
			SetupVideoInPPMaterial(Material);
		}
		bVideoMaterialsReady = PPMaterialsCache.Num() > 0;
	}
	WriteChangedSwitches();
	UpdateMediaPlaneDistance();
	HandOverTakeTimecode();
}

void ANorvoCameraBase::HandOverTakeTimecode()
{
	if (!bShouldSetTakeTimecode)
	{
		return;
	}
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	if (!Recorder)
	{
		return;
	}
	if (!Recorder->IsTakeRecording())
	{
		TimecodeTakeSerial.Reset();
	}
	else if (TimecodeTakeSerial != Recorder->GetTakeSerial())
	{
		// Each take starts at the timecode of the first frame on which this camera saw it recording; a take that
		// followed the last one without an idle frame is told apart by its serial.
		Recorder->SetTakeTimecode(FApp::GetTimecode());
		TimecodeTakeSerial = Recorder->GetTakeSerial();
	}
}

void ANorvoCameraBase::Destroyed()
{
	Super::Destroyed();
	for (const TWeakObjectPtr<ANorvoMediaReceiver>& Receiver : MediaReceiversCache)
	{
		if (ANorvoMediaReceiver* Live = Receiver.Get())
		{
			Live->OnMediaMeshChanged().RemoveAll(this);
		}
	}
	UnsubscribeFromLevelActorEvents();
}

#if WITH_EDITOR
void ANorvoCameraBase::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	const FName PropertyName = PropertyChangedEvent.GetPropertyName();
	if (PropertyName == GET_MEMBER_NAME_CHECKED(ANorvoCameraBase, MediaPlane)
		|| PropertyName == GET_MEMBER_NAME_CHECKED(ANorvoCameraBase, MediaPlaneDistance)
		|| PropertyName == GET_MEMBER_NAME_CHECKED(ANorvoCameraBase, MediaPlaneDistanceOffset)
		|| PropertyName == GET_MEMBER_NAME_CHECKED(ANorvoCameraBase, MediaPlaneScalingFactor)
		|| PropertyName == GET_MEMBER_NAME_CHECKED(ANorvoCameraBase, MediaPlaneActor))
	{
		UpdateMediaPlaneDistance();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

void ANorvoCameraBase::PostEditMove(bool bFinished)
{
	UpdateMediaPlaneDistance();
	Super::PostEditMove(bFinished);
}
#endif
