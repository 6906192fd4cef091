#include "Levels/NorvoLevelSubsystem.h"

#include "NorvoEditorAccess.h"
#include "Engine/Engine.h"
#include "Engine/LatentActionManager.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Levels/NorvoLevelInterface.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoManager.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

namespace
{
	/** Every load and unload of a switch reports to the same latent continuation. */
	const int32 SwitchUUID = 0;

	using NorvoEditorAccess::FindEditor;

	/** The editor's world: the play-in-editor world while a session runs. */
	UWorld* FindWorld()
	{
#if WITH_EDITOR
		INorvoVirtualProductionEditor* Editor = FindEditor();
		return Editor ? Editor->GetWorld() : nullptr;
#else
		return nullptr;
#endif
	}

	bool IsPlayingInEditor()
	{
#if WITH_EDITOR
		INorvoVirtualProductionEditor* Editor = FindEditor();
		return Editor && Editor->IsPlayInEditor();
#else
		return false;
#endif
	}

	/** The last part of a package name: "/Game/Maps/SubA" gives "SubA". */
	FString GetShortLevelName(const ULevelStreaming* LevelStreaming)
	{
		TArray<FString> Parts;
		LevelStreaming->GetWorldAssetPackageFName().ToString().ParseIntoArray(Parts, TEXT("/"), true);
		return Parts.Num() > 0 ? Parts.Last() : FString();
	}
}

UNorvoLevelSubsystem* UNorvoLevelSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UNorvoLevelSubsystem>() : nullptr;
}

UWorld* UNorvoLevelSubsystem::GetStreamingLevels(TArray<ULevelStreaming*>& OutStreamingLevels) const
{
	OutStreamingLevels.Reset();
	UWorld* World = FindWorld();
	if (!World)
	{
		return nullptr;
	}
	for (ULevelStreaming* LevelStreaming : World->GetStreamingLevels())
	{
		if (LevelStreaming)
		{
			OutStreamingLevels.Add(LevelStreaming);
		}
	}
	// Ordered by the package each loads from; in the editor world, where none is set, by its map's package.
	auto LoadPackageName = [](const ULevelStreaming& LevelStreaming)
	{
		return LevelStreaming.PackageNameToLoad != NAME_None ? LevelStreaming.PackageNameToLoad : LevelStreaming.GetWorldAssetPackageFName();
	};
	OutStreamingLevels.Sort([&LoadPackageName](const ULevelStreaming& A, const ULevelStreaming& B) { return LoadPackageName(A).LexicalLess(LoadPackageName(B)); });
	return World;
}

ULevelStreaming* UNorvoLevelSubsystem::FindStreamingLevel(const FString& Name) const
{
	TArray<ULevelStreaming*> StreamingLevels;
	GetStreamingLevels(StreamingLevels);
	for (ULevelStreaming* LevelStreaming : StreamingLevels)
	{
		if (GetShortLevelName(LevelStreaming).Equals(Name, ESearchCase::IgnoreCase))
		{
			return LevelStreaming;
		}
	}
	return nullptr;
}

FLevels UNorvoLevelSubsystem::GetLevels()
{
	FLevels Levels;
	if (IsRunningGame())
	{
		return Levels;
	}
	TArray<ULevelStreaming*> StreamingLevels;
	UWorld* World = GetStreamingLevels(StreamingLevels);
	if (!World)
	{
		return Levels;
	}
	for (ULevelStreaming* LevelStreaming : StreamingLevels)
	{
		Levels.SubLevels.Add(GetShortLevelName(LevelStreaming));
	}
	Levels.SubLevels.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	Levels.PersistentLevel = UGameplayStatics::GetCurrentLevelName(World, true);
	return Levels;
}

int32 UNorvoLevelSubsystem::GetActiveStreamingLevelIdx()
{
	if (IsRunningGame() || !IsPlayingInEditor())
	{
		return -1;
	}
	TArray<ULevelStreaming*> StreamingLevels;
	if (!GetStreamingLevels(StreamingLevels))
	{
		return -1;
	}
	for (ULevelStreaming* LevelStreaming : StreamingLevels)
	{
		if (LevelStreaming->IsLevelLoaded() && !LevelStreaming->ShouldBeAlwaysLoaded())
		{
			// Counted in the sub-level names' order, the one every index operation here and on the other engines uses:
			// the streaming levels' own order differs once their maps lie in different folders.
			return GetLevels().SubLevels.IndexOfByPredicate([&LevelStreaming](const FString& Name) { return Name.Equals(GetShortLevelName(LevelStreaming), ESearchCase::IgnoreCase); });
		}
	}
	return -1;
}

int32 UNorvoLevelSubsystem::IdxAlwaysLoadLevel(int32 Index, TArray<FString> Names, bool bForward)
{
	if (!Names.IsValidIndex(Index))
	{
		return -1;
	}
	const ULevelStreaming* LevelStreaming = FindStreamingLevel(Names[Index]);
	const int32 Moved = bForward ? Index + 1 : Index - 1;
	if (LevelStreaming && LevelStreaming->ShouldBeAlwaysLoaded() && Names.IsValidIndex(Moved))
	{
		return Moved;
	}
	return -1;
}

bool UNorvoLevelSubsystem::IsSwitching() const
{
	UWorld* World = FindWorld();
	return World && World->GetLatentActionManager().GetNumActionsForObject(const_cast<UNorvoLevelSubsystem*>(this)) > 0;
}

bool UNorvoLevelSubsystem::SetStreamLevel(FString LevelName)
{
	if (LevelName.IsEmpty())
	{
		return false;
	}
	if (IsRunningGame())
	{
		LevelToLoad = LevelName;
		LevelsToUnload.Empty();
		return true;
	}
	UWorld* World = FindWorld();
	if (!IsPlayingInEditor() || !World)
	{
		return false;
	}
	// The engine drops a load asked for while this subsystem's last one is pending; the switch would be reported done
	// without happening. A new switch waits until the running one is complete.
	if (IsSwitching())
	{
		return false;
	}
	const ULevelStreaming* LevelStreaming = FindStreamingLevel(LevelName);
	if (LevelStreaming && LevelStreaming->ShouldBeAlwaysLoaded())
	{
		return false;
	}
	if (!GetLevels().SubLevels.ContainsByPredicate([&LevelName](const FString& Name) { return Name.Equals(LevelName, ESearchCase::IgnoreCase); }))
	{
		return false;
	}
	LevelToLoad = LevelName;
	LevelsToUnload.Empty();
	UGameplayStatics::LoadStreamLevel(World, FName(*LevelName), true, true, FLatentActionInfo(0, SwitchUUID, TEXT("SetStreamLevelCallBack"), this));
	return true;
}

void UNorvoLevelSubsystem::SetStreamLevelCallBack()
{
	UWorld* World = FindWorld();
	if (IsRunningGame() || !World)
	{
		return;
	}
	for (const FString& Name : GetLevels().SubLevels)
	{
		const ULevelStreaming* LevelStreaming = FindStreamingLevel(Name);
		if (LevelStreaming && LevelStreaming->IsLevelLoaded() && !Name.Equals(LevelToLoad, ESearchCase::IgnoreCase) && !LevelStreaming->ShouldBeAlwaysLoaded())
		{
			LevelsToUnload.Add(Name);
		}
	}
	if (LevelsToUnload.Num() > 0)
	{
		const FString Next = LevelsToUnload[0];
		LevelsToUnload.RemoveAll([&Next](const FString& Name) { return Name.Equals(Next, ESearchCase::IgnoreCase); });
		UGameplayStatics::UnloadStreamLevel(World, FName(*Next), FLatentActionInfo(0, SwitchUUID, TEXT("SetStreamLevelCallBack"), this), true);
		return;
	}
	CompleteSwitch();
}

void UNorvoLevelSubsystem::CompleteSwitch()
{
	UObject* Listener = LevelDelegate.Get();
	if (Listener && Listener->GetClass()->ImplementsInterface(UNorvoLevelInterface::StaticClass()))
	{
		INorvoLevelInterface::Execute_OnReceivedStreamingLevelChanged(Listener);
	}
	if (UNorvoManager* Manager = UNorvoManager::Get())
	{
		// Only the master's switches reach the other engines; the manager checks.
		Manager->BroadcastChangeLevel(GetActiveStreamingLevelIdx());
	}
	TArray<ULevelStreaming*> StreamingLevels;
	if (GetStreamingLevels(StreamingLevels) && StreamingLevels.Num() > 0)
	{
		StreamingLevels[0]->OnLevelLoaded.Broadcast();
	}
}

bool UNorvoLevelSubsystem::NextLevel()
{
	return StepLevel(true);
}

bool UNorvoLevelSubsystem::PreviousLevel()
{
	return StepLevel(false);
}

bool UNorvoLevelSubsystem::StepLevel(bool bForward)
{
	int32 Active = GetActiveStreamingLevelIdx();
	if (Active == -1)
	{
		return false;
	}
	Active += bForward ? 1 : -1;
	const TArray<FString> SubLevels = GetLevels().SubLevels;
	if (!SubLevels.IsValidIndex(Active))
	{
		return false;
	}
	const int32 Skipped = IdxAlwaysLoadLevel(Active, SubLevels, bForward);
	return SetStreamLevel(SubLevels[Skipped != -1 ? Skipped : Active]);
}

bool UNorvoLevelSubsystem::SelectLevel(int32 LevelIndex)
{
	const TArray<FString> SubLevels = GetLevels().SubLevels;
	return SubLevels.IsValidIndex(LevelIndex) && SetStreamLevel(SubLevels[LevelIndex]);
}

TArray<FString> UNorvoLevelSubsystem::GetPersistentLevelsNames()
{
	TArray<FString> Names;
	const FString Folder = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("StarterContent/Maps"));
	if (IFileManager::Get().DirectoryExists(*Folder))
	{
		IFileManager::Get().FindFiles(Names, *(Folder / TEXT("*")), true, false);
	}
	return Names;
}

void UNorvoLevelSubsystem::SubscribeToAllLevelChanges(const FScriptDelegate& Delegate)
{
	TArray<ULevelStreaming*> StreamingLevels;
	GetStreamingLevels(StreamingLevels);
	for (ULevelStreaming* LevelStreaming : StreamingLevels)
	{
		LevelStreaming->OnLevelLoaded.Add(Delegate);
	}
}
