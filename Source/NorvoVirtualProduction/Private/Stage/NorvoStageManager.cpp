/*
 * Keeps named stage poses (location, rotation, creation time) in a module singleton. They are
 * loaded from a save-game slot when the singleton is built and written back only by SaveStages. A
 * pose is captured from the level's single tagged stage actor, either where it stands or placed so
 * that its camera lands on the editor viewport. Piloting teleports that stage to a stored pose.
 * Name lookups ignore case, and listings put the newest pose first.
 */
#include "Stage/NorvoStageManager.h"

#include "Engine/World.h"
#include "INorvoVirtualProduction.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "Kismet/GameplayStatics.h"
#include "NorvoCameraNDisplay.h"
#include "NorvoManager.h"
#include "NorvoModuleSingleton.h"
#include "NorvoRemoteInput.h"
#include "Stage/NorvoStage.h"
#include "Stage/NorvoStageNames.h"
#include "Stage/NorvoStagesSaveGame.h"
#include "UObject/Package.h"

namespace
{
	TNorvoModuleSingleton<UNorvoStageManager> GStageManager;

	// Slot name and user index are shared by SaveStages and LoadStages, so both address the same
	// save file.
	const TCHAR* const StagesSaveSlot = TEXT("NorvoStagesSaveSlot");
	constexpr int32 StagesUserIndex = 0;

	/** The editor viewport's camera pose; a game has no editor and so no viewport. */
	bool GetViewportCameraInfo(FVector& OutLocation, FRotator& OutRotation)
	{
#if WITH_EDITOR
		if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
		{
			return Editor->GetViewportCameraInfo(OutLocation, OutRotation);
		}
#endif
		return false;
	}

	/** Rotation about the vertical alone. */
	FQuat YawOnly(const FRotator& Rotation)
	{
		// FRotator takes pitch, yaw, roll, so (10, 45, 5) becomes (0, 45, 0).
		return FRotator(0.f, Rotation.Yaw, 0.f).Quaternion();
	}
}

UNorvoStageManager::UNorvoStageManager()
{
	// The class default object reads no save game: only the singleton holds poses.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		LoadStages();
	}
}

UNorvoStageManager* UNorvoStageManager::Get()
{
	return GStageManager.Get();
}

// Succeeds only when exactly one actor carries the stage tag and it is a stage; each failing case
// logs its own error and yields null.
ANorvoStage* UNorvoStageManager::FindStageActor()
{
	TArray<AActor*> Stages;
	if (UWorld* World = UNorvoManager::FindWorld())
	{
		UGameplayStatics::GetAllActorsWithTag(World, TEXT("NorvoStage"), Stages);
	}
	if (Stages.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("No Norvo Stage found in scene. Add one from the Place Actors window"));
		return nullptr;
	}
	if (Stages.Num() > 1)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("More than one Norvo Stage found in scene. Add exactly one from the Place Actors window"));
		return nullptr;
	}
	ANorvoStage* Stage = Cast<ANorvoStage>(Stages[0]);
	if (!Stage)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Invalid Norvo Stage found in scene. Remove it and add one from the Place Actors window"));
	}
	return Stage;
}

bool UNorvoStageManager::HasValidStage()
{
	return FindStageActor() != nullptr;
}

int32 UNorvoStageManager::IndexOfStage(const FString& Name) const
{
	// Returns -1 when absent; "Main" and "MAIN" match the same pose.
	return Stages.IndexOfByPredicate([&Name](const FNorvoStageData& Stage) { return Stage.Name.Equals(Name, ESearchCase::IgnoreCase); });
}

bool UNorvoStageManager::AddStage(const FString& Name, bool bCalculateFromViewport)
{
	if (Name.IsEmpty() || !IsNameAvailable(Name))
	{
		return false;
	}
	// The name-length and entry-count limits come from the remote-input rules, so every stored
	// pose stays within what remote input accepts.
	if (Name.Len() > NorvoRemoteInput::MaxNameLength || Stages.Num() >= NorvoRemoteInput::MaxListEntries)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Stage %s is not added: there are at most %d stages, with names of at most %d characters."),
			*NorvoRemoteInput::ForLog(Name), NorvoRemoteInput::MaxListEntries, NorvoRemoteInput::MaxNameLength);
		return false;
	}
	ANorvoStage* Stage = FindStageActor();
	if (!Stage)
	{
		return false;
	}
	FNorvoStageData Data;
	Data.Name = Name;
	if (!bCalculateFromViewport)
	{
		// A stage without a root keeps the pose's default location and rotation.
		if (const USceneComponent* Root = Stage->GetRootComponent())
		{
			Data.Location = Root->GetComponentLocation();
			Data.Rotation = Root->GetComponentRotation();
		}
	}
	else if (!CalculateFromViewport(*Stage, Data.Location, Data.Rotation))
	{
		return false;
	}
	// The local time stamp is what GetStagesSorted orders by; nothing is written to disk until
	// SaveStages.
	Data.DateTime = FDateTime::Now();
	Stages.Add(Data);
	return true;
}

bool UNorvoStageManager::CalculateFromViewport(ANorvoStage& Stage, FVector& OutLocation, FRotator& OutRotation) const
{
	FVector ViewLocation;
	FRotator ViewRotation;
	if (!GetViewportCameraInfo(ViewLocation, ViewRotation))
	{
		return false;
	}
	AActor* Camera = Stage.FindNorvoCamera();
	if (!Camera)
	{
		return false;
	}

	// The camera's transform relative to the stage; a cluster camera moves its camera component, not itself.
	FTransform CameraToStage = FTransform::Identity;
	const USceneComponent* CameraRoot = Camera->GetRootComponent();
	if (ANorvoCameraNDisplay* ClusterCamera = Cast<ANorvoCameraNDisplay>(Camera))
	{
		if (ClusterCamera->GetAttachParentActor() && CameraRoot)
		{
			// Transform products apply the left operand first: the camera component's pose in the
			// actor, then the actor's pose relative to the stage.
			CameraToStage = ClusterCamera->GetCameraTranform() * CameraRoot->GetRelativeTransform();
		}
	}
	else if (CameraRoot)
	{
		CameraToStage = CameraRoot->GetRelativeTransform();
	}

	FTransform View(ViewRotation, ViewLocation, FVector(1.f, 1.f, 1.f));
	// Flattening both rotations to yaw keeps the computed stage level whatever the camera or
	// viewport pitch.
	if (bDropStagesLockZ)
	{
		CameraToStage.SetRotation(YawOnly(CameraToStage.Rotator()));
		View.SetRotation(YawOnly(ViewRotation));
	}

	// The stage under which the camera, at its place relative to the stage, sits exactly at the view.
	const FTransform StageTransform = CameraToStage.Inverse() * View;
	OutLocation = StageTransform.GetTranslation();
	OutRotation = StageTransform.Rotator();
	if (bDropStagesLockZ)
	{
		const USceneComponent* StageRoot = Stage.GetRootComponent();
		// Under the lock the stage keeps its current height, or 0 when it has no root.
		OutLocation.Z = StageRoot ? StageRoot->GetComponentLocation().Z : 0.f;
	}
	return true;
}

bool UNorvoStageManager::PilotStage(const FString& Name)
{
	ANorvoStage* Stage = FindStageActor();
	if (!Stage)
	{
		return false;
	}
	const int32 Index = IndexOfStage(Name);
	if (Index < 0)
	{
		return false;
	}
	const FNorvoStageData& Pose = Stages[Index];
	// Rotation is applied only if the move succeeded; a failed move leaves the rotation unchanged
	// and returns false.
	return Stage->SetActorLocation(Pose.Location, false, nullptr, ETeleportType::TeleportPhysics)
		&& Stage->SetActorRotation(Pose.Rotation, ETeleportType::TeleportPhysics);
}

bool UNorvoStageManager::RemoveStage(const FString& Name)
{
	const int32 Index = IndexOfStage(Name);
	if (Index < 0)
	{
		return false;
	}
	// RemoveAt keeps the remaining poses in order, which GetNextDefaultName and the sort tie-break
	// rely on.
	Stages.RemoveAt(Index);
	return true;
}

bool UNorvoStageManager::GetStage(const FString& Name, FNorvoStageData& OutStage) const
{
	const int32 Index = IndexOfStage(Name);
	if (Index < 0)
	{
		return false;
	}
	OutStage = Stages[Index];
	return true;
}

TArray<FNorvoStageData> UNorvoStageManager::GetStagesSorted() const
{
	// Newest first; of poses added within the clock's resolution the later one counts as the newer.
	TArray<int32> Order;
	for (int32 Index = 0; Index < Stages.Num(); ++Index)
	{
		Order.Add(Index);
	}
	Order.Sort([this](int32 A, int32 B)
	{
		// Example: equal times at indices 2 and 5 list index 5 first, because it was added later.
		return Stages[A].DateTime != Stages[B].DateTime ? Stages[A].DateTime > Stages[B].DateTime : A > B;
	});
	TArray<FNorvoStageData> Sorted;
	for (int32 Index : Order)
	{
		Sorted.Add(Stages[Index]);
	}
	return Sorted;
}

FString UNorvoStageManager::GetNextDefaultName() const
{
	// The next default is derived from the last added name, or from null when no poses exist.
	return NorvoStageNames::NextDefaultName(Stages.Num() > 0 ? &Stages.Last().Name : nullptr);
}

void UNorvoStageManager::SaveStages()
{
	UNorvoStagesSaveGame* SaveGame = Cast<UNorvoStagesSaveGame>(UGameplayStatics::CreateSaveGameObject(UNorvoStagesSaveGame::StaticClass()));
	if (SaveGame)
	{
		// The whole list overwrites the slot; the result of the save is not checked.
		SaveGame->Stages = Stages;
		UGameplayStatics::SaveGameToSlot(SaveGame, StagesSaveSlot, StagesUserIndex);
	}
}

void UNorvoStageManager::LoadStages()
{
	// Stages is replaced only when the slot loads as this save class; otherwise the current list
	// stays.
	if (UNorvoStagesSaveGame* SaveGame = Cast<UNorvoStagesSaveGame>(UGameplayStatics::LoadGameFromSlot(StagesSaveSlot, StagesUserIndex)))
	{
		Stages = SaveGame->Stages;
	}
}
