#include "Viewports/NorvoVPEditorSubsystem.h"

#include "Camera/CameraComponent.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "LevelEditor.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"
#include "AsyncActions/NorvoAsyncDiscoverKynmar.h"
#include "NorvoEditorCommands.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionSettings.h"
#include "SEditorViewport.h"
#include "Slate/SceneViewport.h"
#include "UObject/Package.h"
#include "Viewports/NorvoLevelViewportClient.h"
#include "Viewports/NorvoViewportLayoutEntity.h"

const FName UNorvoVPEditorSubsystem::FillViewportTypeName(TEXT("Norvo Fill Output"));
const FName UNorvoVPEditorSubsystem::KeyViewportTypeName(TEXT("Norvo Key Output"));

namespace NorvoVPEditorSubsystem
{
	bool IsKeyConfigKey(FName ConfigKey)
	{
		return ConfigKey.ToString().Contains(TEXT("Key"), ESearchCase::IgnoreCase);
	}
}

UNorvoVPEditorSubsystem* UNorvoVPEditorSubsystem::Get()
{
	return GEditor ? GEditor->GetEditorSubsystem<UNorvoVPEditorSubsystem>() : nullptr;
}

void UNorvoVPEditorSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	FEditorDelegates::PostPIEStarted.AddUObject(this, &UNorvoVPEditorSubsystem::PostPIEStarted);
	FEditorDelegates::PrePIEEnded.AddUObject(this, &UNorvoVPEditorSubsystem::PrePIEEnded);
	FEditorDelegates::EndPIE.AddUObject(this, &UNorvoVPEditorSubsystem::EndPIE);
	FCoreDelegates::OnEnginePreExit.AddUObject(this, &UNorvoVPEditorSubsystem::OnEnginePreExit);
	if (GEditor)
	{
		GEditor->OnLevelViewportClientListChanged().AddUObject(this, &UNorvoVPEditorSubsystem::OnLevelViewportClientListChanged);
	}
	if (GEngine)
	{
		GEngine->OnLevelActorDeleted().AddUObject(this, &UNorvoVPEditorSubsystem::OnLevelActorsRemoved);
	}
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	// The editor may make its subsystems before the module's start-up has registered the commands: the types' commands
	// must exist either way, or no viewport could ever be switched to an output. A second registration changes nothing.
	FNorvoEditorCommands::Register();
	LevelEditor.RegisterViewportType(FillViewportTypeName, FViewportTypeDefinition(
		[](const FAssetEditorViewportConstructionArgs& Args) -> TSharedRef<ILevelViewportLayoutEntity> { return MakeShared<FNorvoViewportLayoutEntity>(Args); },
		FNorvoEditorCommands::Get().ToggleNorvoFillViewportCommand));
	LevelEditor.RegisterViewportType(KeyViewportTypeName, FViewportTypeDefinition(
		[](const FAssetEditorViewportConstructionArgs& Args) -> TSharedRef<ILevelViewportLayoutEntity> { return MakeShared<FNorvoKeyOutputLayoutEntity>(Args); },
		FNorvoEditorCommands::Get().ToggleNorvoKeyViewportCommand));
	Super::Initialize(Collection);
}

void UNorvoVPEditorSubsystem::Deinitialize()
{
	Super::Deinitialize();
	if (FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor")))
	{
		LevelEditor->UnregisterViewportType(FillViewportTypeName);
		LevelEditor->UnregisterViewportType(KeyViewportTypeName);
	}
	FEditorDelegates::PostPIEStarted.RemoveAll(this);
	FEditorDelegates::PrePIEEnded.RemoveAll(this);
	FEditorDelegates::EndPIE.RemoveAll(this);
	FCoreDelegates::OnEnginePreExit.RemoveAll(this);
	if (GEditor)
	{
		GEditor->OnLevelViewportClientListChanged().RemoveAll(this);
	}
	if (GEngine)
	{
		GEngine->OnLevelActorDeleted().RemoveAll(this);
	}
}

void UNorvoVPEditorSubsystem::UpdateCameras(TWeakObjectPtr<AActor> Fill, TWeakObjectPtr<AActor> Key)
{
	if (Fill.IsValid())
	{
		ActiveFillCamera = Fill;
	}
	if (Key.IsValid())
	{
		ActiveKeyCamera = Key;
	}
	LockCameras();
}

void UNorvoVPEditorSubsystem::LockCameras()
{
	if (!GEditor)
	{
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	const bool bStudioPreview = Settings && Settings->Mode == ENorvoVirtualProductionMode::ZVP_StudioPreview;
	auto Lock = [](FNorvoLevelViewportClient& Client, AActor* Camera)
	{
		Client.SetActorLock(Camera);
		Client.CameraName = Camera->GetName();
		if (const UCameraComponent* CameraComponent = Camera->FindComponentByClass<UCameraComponent>())
		{
			Client.SetPreviewScreenPercentage((int32)CameraComponent->PostProcessSettings.ScreenPercentage);
		}
	};
	for (FLevelEditorViewportClient* LevelClient : GEditor->GetLevelViewportClients())
	{
		if (!LevelClient)
		{
			continue;
		}
		for (const TPair<FName, FNorvoViewportLayoutEntity*>& Pair : LayoutEntities)
		{
			FNorvoLevelViewportClient* Client = Pair.Value ? Pair.Value->GetNorvoViewportClient() : nullptr;
			if (!Client || Client != LevelClient)
			{
				continue;
			}
			if (ActiveKeyCamera.IsValid() && NorvoVPEditorSubsystem::IsKeyConfigKey(Pair.Key))
			{
				Lock(*Client, ActiveKeyCamera.Get());
			}
			else if (AActor* Fill = ActiveFillCamera.Get())
			{
				// The studio preview only ever sends the program camera.
				if (bStudioPreview && !Fill->GetName().Contains(TEXT("PGM"), ESearchCase::IgnoreCase))
				{
					continue;
				}
				Lock(*Client, Fill);
			}
		}
	}
}

TWeakObjectPtr<AActor> UNorvoVPEditorSubsystem::GetActiveCamera(bool bPIE, TWeakObjectPtr<AActor> Camera) const
{
	AActor* Actor = Camera.Get();
	if (!Actor)
	{
		return nullptr;
	}
	if (!bPIE || Actor->GetOutermost()->HasAnyPackageFlags(PKG_PlayInEditor))
	{
		return Actor;
	}
	return EditorUtilities::GetSimWorldCounterpartActor(Actor);
}

bool UNorvoVPEditorSubsystem::UpdateActiveCameras(bool bPIE)
{
	ActiveFillCamera = GetActiveCamera(bPIE, FillCamera);
	ActiveKeyCamera = GetActiveCamera(bPIE, KeyCamera);
	return ActiveFillCamera.IsValid() || ActiveKeyCamera.IsValid();
}

void UNorvoVPEditorSubsystem::SetPIEOnViewports(bool bPIE)
{
	for (const TPair<FName, FNorvoViewportLayoutEntity*>& Pair : LayoutEntities)
	{
		if (FNorvoLevelViewportClient* Client = Pair.Value ? Pair.Value->GetNorvoViewportClient() : nullptr)
		{
			Client->SetPIE(bPIE);
		}
	}
}

void UNorvoVPEditorSubsystem::PostPIEStarted(bool bIsSimulating)
{
	SetPIEOnViewports(true);
	if (UpdateActiveCameras(true))
	{
		LockCameras();
	}
}

void UNorvoVPEditorSubsystem::PrePIEEnded(bool bIsSimulating)
{
	if (UpdateActiveCameras(false))
	{
		LockCameras();
	}
	SetPIEOnViewports(false);
}

void UNorvoVPEditorSubsystem::EndPIE(bool bIsSimulating)
{
	// A take recorded in the play world ends with it; a stop with no take running would only warn.
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	if (Recorder && Recorder->IsTakeRecording())
	{
		Recorder->StopRecordActor(false);
	}
}

void UNorvoVPEditorSubsystem::OnEnginePreExit()
{
	SetPIEOnViewports(false);
	// Cancelling unregisters the action, so the list is walked from a copy.
	const TArray<UBlueprintAsyncActionBase*> Actions = ReferencedAsyncActions;
	for (UBlueprintAsyncActionBase* Action : Actions)
	{
		if (UNorvoAsyncDiscoverKynmar* Discovery = Cast<UNorvoAsyncDiscoverKynmar>(Action))
		{
			Discovery->CancelOnEngineExit();
		}
	}
	ReferencedAsyncActions.Empty();
}

void UNorvoVPEditorSubsystem::OnLevelViewportClientListChanged()
{
	LockCameras();
}

void UNorvoVPEditorSubsystem::OnLevelActorsRemoved(AActor* Actor)
{
	if (Actor && Actor == ActiveFillCamera.Get())
	{
		FillCamera.Reset();
		LockCameras();
	}
	if (Actor && Actor == ActiveKeyCamera.Get())
	{
		KeyCamera.Reset();
		LockCameras();
	}
}

TWeakPtr<FSceneViewport> UNorvoVPEditorSubsystem::GetSceneViewport(TWeakObjectPtr<AActor> Camera, FIntPoint Size, bool bKey)
{
	(bKey ? KeyCamera : FillCamera) = Camera;
	UpdateActiveCameras(false);
	LockCameras();
	for (const TPair<FName, FNorvoViewportLayoutEntity*>& Pair : LayoutEntities)
	{
		if (!Pair.Value || NorvoVPEditorSubsystem::IsKeyConfigKey(Pair.Key) != bKey)
		{
			continue;
		}
		const FNorvoLevelViewportClient* Client = Pair.Value->GetNorvoViewportClient();
		const TSharedPtr<SEditorViewport> Widget = Client ? Client->GetEditorViewportWidget() : nullptr;
		if (!Widget.IsValid())
		{
			continue;
		}
		const TSharedPtr<FSceneViewport> SceneViewport = Widget->GetSceneViewport();
		if (SceneViewport.IsValid() && SceneViewport->GetSizeXY() != Size)
		{
			SceneViewport->SetFixedViewportSize(Size.X, Size.Y);
		}
		return SceneViewport;
	}
	return nullptr;
}

TSharedPtr<SEditorViewport> UNorvoVPEditorSubsystem::GetViewportWidget(bool bKey) const
{
	for (const TPair<FName, FNorvoViewportLayoutEntity*>& Pair : LayoutEntities)
	{
		if (Pair.Value && Pair.Value->IsKeyOutput() == bKey)
		{
			const FNorvoLevelViewportClient* Client = Pair.Value->GetNorvoViewportClient();
			return Client ? Client->GetEditorViewportWidget() : nullptr;
		}
	}
	return nullptr;
}

bool UNorvoVPEditorSubsystem::HasViewportLayoutEntity(ENorvoMediaIOSignal Signal) const
{
	if (Signal == ENorvoMediaIOSignal::Key)
	{
		for (const TPair<FName, FNorvoViewportLayoutEntity*>& Pair : LayoutEntities)
		{
			if (NorvoVPEditorSubsystem::IsKeyConfigKey(Pair.Key))
			{
				return true;
			}
		}
		return false;
	}
	return (Signal == ENorvoMediaIOSignal::Fill || Signal == ENorvoMediaIOSignal::Default) && LayoutEntities.Num() > 0;
}

void UNorvoVPEditorSubsystem::RegisterLayoutEntity(FName ConfigKey, FNorvoViewportLayoutEntity* Entity)
{
	LayoutEntities.Add(ConfigKey, Entity);
}

void UNorvoVPEditorSubsystem::UnregisterLayoutEntity(FName ConfigKey, const FNorvoViewportLayoutEntity* Entity)
{
	// A pane switched to another type makes its successor under the same key before it goes.
	if (LayoutEntities.FindRef(ConfigKey) == Entity)
	{
		LayoutEntities.Remove(ConfigKey);
	}
}

void UNorvoVPEditorSubsystem::RegisterBlueprintAsyncAction(UBlueprintAsyncActionBase* Action)
{
	ReferencedAsyncActions.AddUnique(Action);
}

void UNorvoVPEditorSubsystem::UnregisterBlueprintAsyncAction(UBlueprintAsyncActionBase* Action)
{
	ReferencedAsyncActions.RemoveSingleSwap(Action);
}
