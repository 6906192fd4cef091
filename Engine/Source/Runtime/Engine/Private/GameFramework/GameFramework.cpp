#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Info.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/OutputDevice.h"

AInfo::AInfo()
{
}

AInfo::AInfo(const FObjectInitializer& ObjectInitializer)
	: AInfo()
{
}

AWorldSettings::AWorldSettings()
{
}

AWorldSettings::AWorldSettings(const FObjectInitializer& ObjectInitializer)
	: AWorldSettings()
{
}

void AWorldSettings::NotifyBeginPlay()
{
	UWorld* World = GetWorld();
	if (!World || World->bBegunPlay)
	{
		return;
	}
	// Play counts as begun before the actors hear of it, so actors they spawn begin play too.
	World->bBegunPlay = true;
	TArray<AActor*> Actors;
	World->GetAllActors(Actors);
	for (AActor* Actor : Actors)
	{
		Actor->DispatchBeginPlay();
	}
}

AGameModeBase::AGameModeBase()
{
	PlayerControllerClass = APlayerController::StaticClass();
}

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer)
	: AGameModeBase()
{
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString& Options)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	UClass* ControllerClass = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = (EObjectFlags)(Parameters.ObjectFlags | RF_Transient);
	return World->SpawnActor<APlayerController>(ControllerClass, Parameters);
}

void AGameModeBase::StartPlay()
{
	bMatchStarted = true;
	if (UWorld* World = GetWorld())
	{
		if (AWorldSettings* Settings = World->GetWorldSettings())
		{
			Settings->NotifyBeginPlay();
		}
	}
}

AController::AController()
{
}

AController::AController(const FObjectInitializer& ObjectInitializer)
	: AController()
{
}

bool AController::IsPlayerController() const
{
	return IsA(APlayerController::StaticClass());
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
	}
}

void AController::Destroyed()
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::Destroyed();
}

APlayerController::APlayerController()
{
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer)
	: APlayerController()
{
}

namespace
{
	/** Collects what a console command prints. */
	class FConsoleCommandOutput : public FOutputDevice
	{
	public:
		using FOutputDevice::Serialize;
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			Text += V;
			Text += TEXT("\n");
		}
		FString Text;
	};
}

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
	if (!GEngine)
	{
		UE_LOG(LogEngine, Warning, TEXT("Console command '%s' given while no engine runs."), *Command);
		return FString();
	}
	FConsoleCommandOutput Output;
	GEngine->Exec(GetWorld(), *Command, Output);
	if (bWriteToLog && !Output.Text.IsEmpty())
	{
		UE_LOG(LogEngine, Log, TEXT("%s"), *Output.Text.TrimEnd());
	}
	return Output.Text;
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!HasAnyFlags(RF_ClassDefaultObject) && !PlayerCameraManager)
	{
		SpawnPlayerCameraManager();
	}
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.ObjectFlags = (EObjectFlags)(Parameters.ObjectFlags | RF_Transient);
	UClass* CameraClass = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(CameraClass, Parameters);
	if (PlayerCameraManager)
	{
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::Destroyed()
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	Super::Destroyed();
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
	FViewTargetTransitionParams TransitionParams;
	TransitionParams.BlendTime = BlendTime;
	TransitionParams.BlendFunction = BlendFunc;
	TransitionParams.BlendExp = BlendExp;
	TransitionParams.bLockOutgoing = bLockOutgoing;
	SetViewTarget(NewViewTarget, TransitionParams);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	AActor* Target = PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
	return Target ? Target : const_cast<APlayerController*>(this);
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	StandInInputMode = InData.GetStandInName();
}
