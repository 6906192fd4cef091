#include "Cameras/NorvoCameraProgram.h"

#include "Engine/TextureRenderTarget2D.h"
#include "INorvoVirtualProduction.h"
#include "NorvoLiveLinkClient.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	/** The studio set-up has four cameras. */
	constexpr int32 MaxStudioCameraIndex = 3;
}

ANorvoCameraProgram::ANorvoCameraProgram(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("StudioProgram"));
	bAutoSetLiveLinkSubject = false;
	static ConstructorHelpers::FObjectFinderOptional<UTextureRenderTarget2D> PreviewTarget(TEXT("/NorvoTessaly/StudioPreview/MultiCamPreviewTarget"));
	MultiCamPreviewRenderTarget = PreviewTarget.Get();
	UpdateSubjectNames();
}

void ANorvoCameraProgram::UpdateSubjectNames()
{
	ILiveLinkClient* Client = NorvoLiveLinkClient::Find();
	if (!Client)
	{
		return;
	}
	SubjectNames.Reset();
	for (const FLiveLinkSubjectKey& Key : Client->GetSubjects(false, false))
	{
		SubjectNames.Add(Key.SubjectName);
	}
}

bool ANorvoCameraProgram::SetActiveCamera(TWeakObjectPtr<AActor> InCamera, int32 Index)
{
	if (!NorvoLiveLink)
	{
		return false;
	}
	if (Index < 0 || Index > MaxStudioCameraIndex)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Only 4 cameras are supported"));
		return false;
	}
	FLiveLinkSubjectRepresentation Representation;
	if (Index < SubjectNames.Num())
	{
		Representation.Subject = SubjectNames[Index];
		Representation.Role = UNorvoLiveLinkRole::StaticClass();
	}
	NorvoLiveLink->SubjectRepresentation = Representation;
	NorvoLiveLink->OnSubjectRoleChanged();
	if (!InCamera.IsValid())
	{
		return false;
	}
	ActiveCamera = InCamera;
	ActiveCameraIndex = Index;
	return true;
}

void ANorvoCameraProgram::BeginPlay()
{
	Super::BeginPlay();
	bIsPlaying = true;
	UpdateSubjectNames();
}

void ANorvoCameraProgram::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bIsPlaying = false;
	Super::EndPlay(EndPlayReason);
}

void ANorvoCameraProgram::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// A studio camera without a LiveLink subject is followed by copying where it stands.
	if (AActor* Followed = ActiveCamera.Get())
	{
		if (ActiveCameraIndex >= SubjectNames.Num())
		{
			const USceneComponent* FollowedRoot = Followed->GetRootComponent();
			SetActorTransform(FollowedRoot ? FollowedRoot->GetComponentTransform() : FTransform::Identity);
		}
	}
	PreviewKeyParameters.ToMaterialParameters(KeyScalars, KeyColors);
	SetScalarsOnPPMaterials(KeyScalars);
	SetColorsOnPPMaterials(KeyColors);
}
