#include "Engine/LevelStreaming.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Misc/PackageName.h"

ULevelStreaming::ULevelStreaming()
	: bShouldBlockOnLoad(false)
	, bShouldBlockOnUnload(false)
{
}

UWorld* ULevelStreaming::GetWorld() const
{
	return GetTypedOuter<UWorld>();
}

void ULevelStreaming::SetWorldAssetByPackageName(FName InPackageName)
{
	const FString PackageName = InPackageName.ToString();
	WorldAsset = TSoftObjectPtr<UWorld>(FSoftObjectPath(PackageName + TEXT(".") + FPackageName::GetShortName(PackageName)));
}

void ULevelStreaming::UpdateStreamingState()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	if (ShouldBeLoaded() && !LoadedLevel)
	{
		const FString LevelName = FPackageName::GetShortName(GetWorldAssetPackageName());
		LoadedLevel = NewObject<ULevel>(World, MakeUniqueObjectName(World, ULevel::StaticClass(), FName(*LevelName)), RF_Transient);
		World->AddLoadedStreamingLevel(LoadedLevel);
		UE_LOG(LogEngine, Log, TEXT("Streamed in level %s (%s)."), *LevelName, *GetLoadedLevelPackageName().ToString());
		OnLevelLoaded.Broadcast();
	}
	else if (!ShouldBeLoaded() && LoadedLevel)
	{
		if (bIsVisible)
		{
			bIsVisible = false;
			OnLevelHidden.Broadcast();
		}
		ULevel* Unloaded = LoadedLevel;
		LoadedLevel = nullptr;
		World->RemoveLoadedStreamingLevel(Unloaded);
		Unloaded->MarkPendingKill();
		UE_LOG(LogEngine, Log, TEXT("Streamed out level %s."), *FPackageName::GetShortName(GetWorldAssetPackageName()));
		OnLevelUnloaded.Broadcast();
	}
	if (LoadedLevel && ShouldBeVisible() != bIsVisible)
	{
		bIsVisible = ShouldBeVisible();
		if (bIsVisible)
		{
			OnLevelShown.Broadcast();
		}
		else
		{
			OnLevelHidden.Broadcast();
		}
	}
}

ULevelStreamingDynamic::ULevelStreamingDynamic()
	: bInitiallyLoaded(false)
	, bInitiallyVisible(true)
{
}

ULevelStreamingAlwaysLoaded::ULevelStreamingAlwaysLoaded()
{
	SetShouldBeVisible(true);
}
