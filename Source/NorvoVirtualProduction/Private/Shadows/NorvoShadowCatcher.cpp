/*
 * Renders the shadows that tagged actors cast onto an invisible floor plane into a render target,
 * for compositing over camera footage. Each tick, UpdateCapture fits the plane and the capture to
 * ShadowSize or to the AR camera. The catcher plane is then shown and the shadow actors are hidden
 * and moved to lighting channel 1. One capture is taken, and everything is put back.
 * UpdateShadowActors builds the actor list that both the show-only list and SetShadowActorsStatus
 * use, and it runs again on each level change. VisibilityBeforeCapture carries visibility from the
 * hiding call to the restoring call.
 */
#include "Shadows/NorvoShadowCatcher.h"

#include "Async/Async.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraBase.h"
#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Shadows/NorvoShadowPlane.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The engine's basic plane is 100 units wide. */
	constexpr float BasicPlaneSize = 100.f;

	/** The primitive that stands for the actor: its root, else the root's first child, when that is a primitive. */
	UPrimitiveComponent* FindPrimaryComponent(const AActor* Actor)
	{
		// Callers check the root for null before calling, so Root is dereferenced here without a
		// check.
		USceneComponent* Root = Actor->GetRootComponent();
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Root))
		{
			return Primitive;
		}
		const TArray<USceneComponent*>& Children = Root->GetAttachChildren();
		return Children.Num() > 0 ? Cast<UPrimitiveComponent>(Children[0]) : nullptr;
	}

	// Channel 0 on and channel 1 off, with channel 2 kept, is the state outside a capture.
	// Cast-hidden-shadow lets the actor still cast while the capture hides it.
	void PrepareForShadows(UPrimitiveComponent* Component)
	{
		Component->SetLightingChannels(true, false, Component->LightingChannels.bChannel2);
		Component->SetCastHiddenShadow(true);
		Component->SetRenderCustomDepth(true);
	}

	/** The component and everything attached below it. */
	void GatherHierarchy(USceneComponent* Component, TArray<USceneComponent*>& OutComponents)
	{
		if (!Component)
		{
			return;
		}
		OutComponents.Add(Component);
		for (USceneComponent* Child : Component->GetAttachChildren())
		{
			GatherHierarchy(Child, OutComponents);
		}
	}
}

// Ticks after the frame's other updates so the capture uses this frame's camera and actor
// transforms.
ANorvoShadowCatcher::ANorvoShadowCatcher()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;
	PrimaryActorTick.TickGroup = TG_PostUpdateWork;
	Tags.Add(TEXT("NorvoShadowCatcher"));
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));

	static ConstructorHelpers::FObjectFinderOptional<UTextureRenderTarget2D> RenderTarget(TEXT("/NorvoTessaly/Compositing/ShadowCatcher/ShadowCatcherRenderTarget"));
	ShadowRenderTarget = RenderTarget.Get();

	ShadowCapture = CreateDefaultSubobject<UNorvoSceneCaptureComponent2D>(TEXT("ShadowCapture"));
	ShadowCapture->SetupAttachment(RootComponent);
	ShadowCapture->FOVAngle = 90.f;
	// Pitch -90 points the capture straight down at the plane, which lies in the actor's XY plane.
	ShadowCapture->SetRelativeRotation(FRotator(-90.f, 0.f, -90.f));
	ShadowCapture->TextureTarget = ShadowRenderTarget;
	// Only actors placed in ShowOnlyActors by UpdateShadowActors are drawn, together with this
	// actor for its catcher plane.
	ShadowCapture->PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_UseShowOnlyList;
	ShadowCapture->CaptureSource = SCS_FinalColorLDR;
	// Captures are taken only by hand, once per Tick, between the visibility swaps.
	ShadowCapture->bCaptureEveryFrame = false;
	ShadowCapture->bCaptureOnMovement = false;
	// Only the lit catcher plane and the shadows on it matter to the capture.
	ShadowCapture->ShowFlags.DisableAdvancedFeatures();
	ShadowCapture->ShowFlags.SetBloom(false);
	ShadowCapture->ShowFlags.SetDecals(false);
	ShadowCapture->ShowFlags.SetAntiAliasing(false);
	ShadowCapture->ShowFlags.SetAtmosphere(false);
	ShadowCapture->ShowFlags.SetFog(false);
	ShadowCapture->ShowFlags.SetParticles(false);
	ShadowCapture->ShowFlags.SetSkeletalMeshes(false);
	ShadowCapture->ShowFlags.SetTranslucency(false);
	ShadowCapture->ShowFlags.SetVolumetricFog(false);

	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> CatcherMaterial(TEXT("/NorvoTessaly/Compositing/ShadowCatcher/ShadowCatcher_Mat"));
	ShadowCatcherMaterial = CatcherMaterial.Get();

	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> PlaneMesh(TEXT("/Engine/BasicShapes/Plane"));
	ShadowCatcher = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("ShadowCatcher"));
	ShadowCatcher->SetStaticMesh(PlaneMesh.Get());
	ShadowCatcher->SetupAttachment(RootComponent);
	ShadowCatcher->SetCastShadow(false);
	ShadowCatcher->SetMaterial(0, ShadowCatcherMaterial);
	// Channel 1 only: the catcher is lit only by lights on that channel, the channel the shadow
	// actors move to during a capture.
	ShadowCatcher->SetLightingChannels(false, true, false);
	// Decals on the invisible floor would show up as shadows.
	ShadowCatcher->bReceivesDecals = false;

	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> PlaneMaterial(TEXT("/NorvoTessaly/Compositing/ShadowCatcher/ShadowPlane_Mat"));
	ShadowPlaneMaterial = PlaneMaterial.Get();

	UpdateCapture();
}

void ANorvoShadowCatcher::UpdateCapture()
{
	// The basic plane is 100 units wide, so a ShadowSize of 500 gives a scale of 5, making the
	// plane 500 units across.
	const float Scale = ShadowSize / BasicPlaneSize;
	if (ShadowCatcher)
	{
		ShadowCatcher->SetRelativeScale3D(FVector(Scale, Scale, 1.f));
	}
	if (ShadowPlane && ShadowPlane->GetPlane())
	{
		ShadowPlane->GetPlane()->SetRelativeScale3D(FVector(Scale, Scale, 1.f));
	}
	if (!ShadowCapture)
	{
		return;
	}
	// EndPlay clears this pointer, after which the capture falls back to the fixed top-down view.
	if (NorvoCameraComponent)
	{
		// The capture sees what the AR camera sees.
		ShadowCapture->FOVAngle = NorvoCameraComponent->FieldOfView;
		ShadowCapture->SetWorldTransform(NorvoCameraComponent->GetComponentTransform());
	}
	else
	{
		// At half the size above the plane, a 90 degree view looking down covers exactly the capture area.
		ShadowCapture->FOVAngle = 90.f;
		// tan(45) = 1, so from a height of ShadowSize/2 the view reaches ShadowSize/2 to each
		// side. For a ShadowSize of 500 that is 250 up and 250 to each side: 500 across.
		ShadowCapture->SetRelativeLocation(FVector(0.f, 0.f, ShadowSize / 2.f));
	}
	// Set only once BeginPlay has found an AR camera with a post-process instance.
	if (PPMaterialInstance)
	{
		PPMaterialInstance->SetScalarParameterValue(TEXT("GammaCorrection"), ShadowGammaCorrection);
		PPMaterialInstance->SetScalarParameterValue(TEXT("LiftCorrection"), ShadowLiftCorrection);
		PPMaterialInstance->SetScalarParameterValue(TEXT("FeatherEdge"), ShadowFeatheredEdge);
		PPMaterialInstance->SetScalarParameterValue(TEXT("BlurAmount"), ShadowBlurAmount);
	}
}

void ANorvoShadowCatcher::BeginPlay()
{
	Super::BeginPlay();
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// The delegate binds by function name, so UpdateShadowActors must stay reachable under that
	// exact name.
	if (UNorvoLevelSubsystem* LevelSubsystem = UNorvoLevelSubsystem::Get())
	{
		FScriptDelegate OnLevelLoaded;
		OnLevelLoaded.BindUFunction(this, TEXT("UpdateShadowActors"));
		LevelSubsystem->SubscribeToAllLevelChanges(OnLevelLoaded);
	}
	UpdateShadowActors();
	// Hidden between captures, with children included. Tick shows it only around CaptureScene.
	ShadowCatcher->SetVisibility(false, true);

	TArray<AActor*> ARCameras;
	UGameplayStatics::GetAllActorsWithTag(World, TEXT("NorvoCameraAR"), ARCameras);
	// Only the first actor tagged NorvoCameraAR is used. With none, the capture keeps its own
	// view.
	if (ANorvoCameraBase* Camera = ARCameras.Num() > 0 ? Cast<ANorvoCameraBase>(ARCameras[0]) : nullptr)
	{
		NorvoCameraComponent = Camera->FindComponentByClass<UCameraComponent>();
		PPMaterialInstance = Camera->PPAfterTonemapperMaterialInstance;
	}
}

void ANorvoShadowCatcher::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	NorvoCameraComponent = nullptr;
	Super::EndPlay(EndPlayReason);
}

// The order matters: the plane is shown and the actors are hidden and moved to channel 1 before
// the capture, then undone afterwards. Skipping the restore would leave the actors hidden and the
// plane showing in the normal view.
void ANorvoShadowCatcher::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateCapture();
	ShadowCatcher->SetVisibility(true, true);
	SetShadowActorsStatus(false, 1);
	ShadowCapture->CaptureScene();
	SetShadowActorsStatus(true, 0);
	ShadowCatcher->SetVisibility(false, true);
}

void ANorvoShadowCatcher::UpdateShadowActors()
{
	UWorld* World = GetWorld();
	// Rebuilt from scratch on each call, so actors whose tag was removed drop out.
	ShadowActors.Reset();
	if (World)
	{
		UGameplayStatics::GetAllActorsWithTag(World, TEXT("shadow"), ShadowActors);
	}
	// The bound is fixed before appending. Attached actors are added one level deep, and their own
	// attachments are not walked. An actor that is both tagged and attached appears twice.
	const int32 Tagged = ShadowActors.Num();
	for (int32 Index = 0; Index < Tagged; ++Index)
	{
		TArray<AActor*> Attached;
		ShadowActors[Index]->GetAttachedActors(Attached);
		ShadowActors.Append(Attached);
	}
	for (AActor* Actor : ShadowActors)
	{
		if (!Actor || !Actor->GetRootComponent())
		{
			continue;
		}
		UPrimitiveComponent* Primary = FindPrimaryComponent(Actor);
		if (!Primary)
		{
			continue;
		}
		PrepareForShadows(Primary);
		// Only the root's direct children are prepared, not deeper descendants.
		for (USceneComponent* Child : Actor->GetRootComponent()->GetAttachChildren())
		{
			if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Child))
			{
				PrepareForShadows(Primitive);
			}
		}
	}
	ShadowCapture->ShowOnlyActors = ShadowActors;
	ShadowCapture->ShowOnlyActors.Add(this);
}

void ANorvoShadowCatcher::SetShadowActorsStatus(bool bVisible, int32 LightingChannel)
{
	if (!bVisible)
	{
		// The record is cleared at the start of a hide, so each hide and restore pair works from
		// fresh state.
		VisibilityBeforeCapture.Reset();
	}
	for (AActor* Actor : ShadowActors)
	{
		USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
		if (!Root)
		{
			continue;
		}
		if (!bVisible)
		{
			// Hidden for the capture: what each component showed before is noted, so that an actor hidden on purpose
			// stays hidden afterwards.
			TArray<USceneComponent*> Components;
			GatherHierarchy(Root, Components);
			for (USceneComponent* Component : Components)
			{
				VisibilityBeforeCapture.Add(TPair<TWeakObjectPtr<USceneComponent>, bool>(Component, Component->IsVisible()));
			}
			// Propagating hides every descendant. The restore below sets each recorded component
			// back one by one, without propagating.
			Root->SetVisibility(false, true);
		}
		SetShadowLightingChannel(Cast<UPrimitiveComponent>(Root), LightingChannel);
		for (USceneComponent* Child : Root->GetAttachChildren())
		{
			SetShadowLightingChannel(Cast<UPrimitiveComponent>(Child), LightingChannel);
		}
	}
	if (bVisible)
	{
		for (const TPair<TWeakObjectPtr<USceneComponent>, bool>& Entry : VisibilityBeforeCapture)
		{
			// Weak pointers skip components destroyed between the hide and the restore.
			if (USceneComponent* Component = Entry.Key.Get())
			{
				Component->SetVisibility(Entry.Value, false);
			}
		}
		VisibilityBeforeCapture.Reset();
	}
}

void ANorvoShadowCatcher::SetShadowLightingChannel(UPrimitiveComponent* Component, int32 LightingChannel)
{
	if (Component)
	{
		// Channel 0 turns on only channel 0 and channel 1 turns on only channel 1. Any other value
		// turns both off. Channel 2 is always kept as it was.
		Component->SetLightingChannels(LightingChannel == 0, LightingChannel == 1, Component->LightingChannels.bChannel2);
	}
}

void ANorvoShadowCatcher::DelayedUpdateShadowActors()
{
	// Held weakly: the catcher may be gone by the time the game thread runs the update.
	TWeakObjectPtr<ANorvoShadowCatcher> WeakThis(this);
	// Queued to the game thread, so the update runs there later, whichever thread calls this.
	AsyncTask(ENamedThreads::GameThread, [WeakThis]()
	{
		if (ANorvoShadowCatcher* Catcher = WeakThis.Get())
		{
			Catcher->UpdateShadowActors();
		}
	});
}

#if WITH_EDITOR
void ANorvoShadowCatcher::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	if (PropertyChangedEvent.GetPropertyName() == TEXT("ShadowSize") && ShadowCatcher)
	{
		const float Scale = ShadowSize / BasicPlaneSize;
		FTransform Transform = ShadowCatcher->GetComponentTransform();
		// Scales all three axes in world space, whereas UpdateCapture sets a relative scale with Z
		// held at 1. The next UpdateCapture call replaces this scale.
		Transform.SetScale3D(FVector(Scale, Scale, Scale));
		ShadowCatcher->SetWorldTransform(Transform);
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
#endif
