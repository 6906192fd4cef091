#include "Cameras/NorvoCameraBase.h"

#include "Camera/CameraComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Engine.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Media/NorvoMediaReceiver.h"

namespace
{
	float AsScalar(bool bValue)
	{
		return bValue ? 1.f : 0.f;
	}
}

void ANorvoCameraBase::SubscribeToLevelActorEvents()
{
	// Construction runs on every edit in the editor: the camera listens once, not once per construction.
	if (!GEngine)
	{
		return;
	}
	if (!LevelActorAddedHandle.IsValid())
	{
		LevelActorAddedHandle = GEngine->OnLevelActorAdded().AddUObject(this, &ANorvoCameraBase::OnActorSpawned);
	}
	if (!LevelActorDeletedHandle.IsValid())
	{
		LevelActorDeletedHandle = GEngine->OnLevelActorDeleted().AddUObject(this, &ANorvoCameraBase::OnActorDeleted);
	}
}

void ANorvoCameraBase::UnsubscribeFromLevelActorEvents()
{
	if (GEngine)
	{
		GEngine->OnLevelActorAdded().Remove(LevelActorAddedHandle);
		GEngine->OnLevelActorDeleted().Remove(LevelActorDeletedHandle);
	}
	LevelActorAddedHandle.Reset();
	LevelActorDeletedHandle.Reset();
}

void ANorvoCameraBase::OnActorSpawned(AActor* Actor)
{
	// The editor reports actors of every world; this camera composites only its own.
	if (!Actor || Actor->GetWorld() != GetWorld())
	{
		return;
	}
	if (Actor->IsA<ANorvoMediaReceiver>())
	{
		UpdateMediaReceiversCache();
	}
	else
	{
		EnableCustomDepthOnActor(Actor);
	}
}

void ANorvoCameraBase::OnActorDeleted(AActor* Actor)
{
	if (Actor && Actor->GetWorld() == GetWorld() && Actor->IsA<ANorvoMediaReceiver>())
	{
		UpdateMediaReceiversCache();
	}
}

void ANorvoCameraBase::MediaMeshChanged()
{
	UpdateMediaReceiversCache();
}

void ANorvoCameraBase::EnableCustomDepthOnActor(AActor* Actor)
{
	if (!Actor)
	{
		return;
	}
	TArray<UPrimitiveComponent*> Primitives;
	Actor->GetComponents<UPrimitiveComponent>(Primitives);
	for (UPrimitiveComponent* Primitive : Primitives)
	{
		Primitive->SetRenderCustomDepth(true);
	}
}

TArray<ANorvoMediaReceiver*> ANorvoCameraBase::GetMediaReceivers() const
{
	TArray<ANorvoMediaReceiver*> Receivers;
	for (const TWeakObjectPtr<ANorvoMediaReceiver>& Receiver : MediaReceiversCache)
	{
		if (ANorvoMediaReceiver* Live = Receiver.Get())
		{
			Receivers.Add(Live);
		}
	}
	return Receivers;
}

void ANorvoCameraBase::UpdateMediaReceiversCache()
{
	MediaReceiversCache.Reset();
	TArray<AActor*> Actors;
	UGameplayStatics::GetAllActorsWithTag(this, TEXT("NorvoMediaReceiver"), Actors);
	for (AActor* Actor : Actors)
	{
		ANorvoMediaReceiver* Receiver = Cast<ANorvoMediaReceiver>(Actor);
		// A receiver on its way out of the level (the editor announces a deletion before it happens) is left out.
		if (!Receiver || Receiver->IsPendingKillPending())
		{
			continue;
		}
		MediaReceiversCache.Add(Receiver);
		if (!Receiver->OnMediaMeshChanged().IsBoundToObject(this))
		{
			Receiver->OnMediaMeshChanged().AddUObject(this, &ANorvoCameraBase::MediaMeshChanged);
		}
	}
	UpdatePPMaterialsCache();
}

void ANorvoCameraBase::CreatePPMaterials()
{
	struct FPostProcessMaterial
	{
		const TCHAR* Path;
		UMaterialInstanceDynamic*& Instance;
	};
	const FPostProcessMaterial Materials[] = {
		{TEXT("/NorvoTessaly/Compositing/PostProcess/PPBeforeTranslucency_Mat"), PPBeforeTranslucencyMaterialInstance},
		{TEXT("/NorvoTessaly/Compositing/PostProcess/PPSSRInput_Mat"), PPSSRInputMaterialInstance},
		{TEXT("/NorvoTessaly/Compositing/PostProcess/PPBeforeTonemapper_Mat"), PPBeforeTonemapperMaterialInstance},
		{TEXT("/NorvoTessaly/Compositing/PostProcess/PPAfterTonemapper_Mat"), PPAfterTonemapperMaterialInstance},
	};
	for (const FPostProcessMaterial& Material : Materials)
	{
		if (UMaterial* Loaded = LoadObject<UMaterial>(nullptr, Material.Path))
		{
			Material.Instance = UMaterialInstanceDynamic::Create(Loaded, this);
		}
	}
}

void ANorvoCameraBase::UpdatePPMaterialsCache()
{
	if (!PPBeforeTranslucencyMaterialInstance)
	{
		CreatePPMaterials();
	}
	UMaterialInstanceDynamic* const PostProcessMaterials[] = {PPBeforeTranslucencyMaterialInstance, PPSSRInputMaterialInstance, PPBeforeTonemapperMaterialInstance, PPAfterTonemapperMaterialInstance};

	PPMaterialsCache.Reset();
	PPMaterialsCache.Append(PostProcessMaterials, UE_ARRAY_COUNT(PostProcessMaterials));
	for (const TWeakObjectPtr<ANorvoMediaReceiver>& Receiver : MediaReceiversCache)
	{
		if (ANorvoMediaReceiver* Live = Receiver.Get())
		{
			if (Live->MediaMaterialInstance)
			{
				PPMaterialsCache.Add(Live->MediaMaterialInstance);
			}
		}
	}

	// Blendables edited by hand stay, unless a take's sequence spawned the camera.
	if (Camera && (Camera->PostProcessSettings.WeightedBlendables.Array.Num() == 0 || IsSpawned()))
	{
		Camera->PostProcessSettings.WeightedBlendables.Array.Reset();
		for (UMaterialInstanceDynamic* Material : PostProcessMaterials)
		{
			Camera->PostProcessSettings.AddBlendable(Material, 1.0f);
		}
	}
	bVideoMaterialsReady = false;
	InvalidateAppliedSwitches();
}

void ANorvoCameraBase::InvalidateAppliedSwitches()
{
	bSwitchesApplied = false;
}

void ANorvoCameraBase::WriteChangedSwitches()
{
	if (!PPAfterTonemapperMaterialInstance)
	{
		return;
	}
	// Until the materials got every switch once, each is written whatever it was before: a switch set between
	// construction and the first tick (the record camera turns its graphics off as play starts) still arrives.
	const bool bWriteAll = !bSwitchesApplied;
	bSwitchesApplied = true;
	if (bWriteAll || bDebugAlpha != bAppliedDebugAlpha)
	{
		PPAfterTonemapperMaterialInstance->SetScalarParameterValue(TEXT("DebugAlpha"), AsScalar(bDebugAlpha));
		bAppliedDebugAlpha = bDebugAlpha;
	}
	if (bWriteAll || bLinearTosRGB != bAppliedLinearTosRGB)
	{
		if (PPSSRInputMaterialInstance)
		{
			PPSSRInputMaterialInstance->SetScalarParameterValue(TEXT("LinearTosRGB"), AsScalar(bLinearTosRGB));
		}
		PPAfterTonemapperMaterialInstance->SetScalarParameterValue(TEXT("LinearTosRGB"), AsScalar(bLinearTosRGB));
		bAppliedLinearTosRGB = bLinearTosRGB;
	}
	if (bWriteAll || bCGEnabled != bAppliedCGEnabled)
	{
		PPAfterTonemapperMaterialInstance->SetScalarParameterValue(TEXT("EnableCG"), AsScalar(bCGEnabled));
		bAppliedCGEnabled = bCGEnabled;
	}
	if (bWriteAll || bVideoEnabled != bAppliedVideoEnabled)
	{
		SetScalarOnPPMaterials(TEXT("EnableVideo"), AsScalar(bVideoEnabled));
		bAppliedVideoEnabled = bVideoEnabled;
	}
}

void ANorvoCameraBase::SetScalarOnPPMaterials(FName ParameterName, float Value)
{
	for (UMaterialInstanceDynamic* Material : PPMaterialsCache)
	{
		if (Material)
		{
			Material->SetScalarParameterValue(ParameterName, Value);
		}
	}
}

void ANorvoCameraBase::SetScalarsOnPPMaterials(const TMap<FName, float>& Parameters)
{
	for (UMaterialInstanceDynamic* Material : PPMaterialsCache)
	{
		if (!Material)
		{
			continue;
		}
		for (const TPair<FName, float>& Parameter : Parameters)
		{
			Material->SetScalarParameterValue(Parameter.Key, Parameter.Value);
		}
	}
}

void ANorvoCameraBase::SetColorsOnPPMaterials(const TMap<FName, FLinearColor>& Parameters)
{
	for (UMaterialInstanceDynamic* Material : PPMaterialsCache)
	{
		if (!Material)
		{
			continue;
		}
		for (const TPair<FName, FLinearColor>& Parameter : Parameters)
		{
			Material->SetVectorParameterValue(Parameter.Key, Parameter.Value);
		}
	}
}
