#include "Engine/Engine.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Kismet/GameplayStatics.h"
#include "LatentActions.h"
#include "Misc/PackageName.h"

namespace
{
	/** The play-in-editor prefix of the world's map ("UEDPIE_0_"), or empty. */
	FString GetPlayPrefix(const UWorld* World)
	{
		const FString MapName = World->GetMapName();
		int32 Underscore = INDEX_NONE;
		if (World->WorldType != EWorldType::PIE || !MapName.StartsWith(TEXT("UEDPIE_")))
		{
			return FString();
		}
		Underscore = MapName.Find(TEXT("_"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 7);
		return Underscore == INDEX_NONE ? FString() : MapName.Left(Underscore + 1);
	}

	/** The streaming level a name stands for: a long package name, or a short one (play-in-editor prefix optional). */
	ULevelStreaming* FindStreamingLevel(UWorld* World, FName LevelName)
	{
		FString Search = LevelName.ToString();
		const bool bLongName = Search.Contains(TEXT("/"));
		const FString Prefix = GetPlayPrefix(World);
		if (!Prefix.IsEmpty())
		{
			FString Path = bLongName ? FPackageName::GetLongPackagePath(Search) + TEXT("/") : FString();
			FString Short = FPackageName::GetShortName(Search);
			if (!Short.StartsWith(TEXT("UEDPIE_")))
			{
				Search = Path + Prefix + Short;
			}
		}
		for (ULevelStreaming* LevelStreaming : World->GetStreamingLevels())
		{
			if (!LevelStreaming)
			{
				continue;
			}
			const FString PackageName = LevelStreaming->GetWorldAssetPackageName();
			if (bLongName ? PackageName.Equals(Search) : FPackageName::GetShortName(PackageName).Equals(Search))
			{
				return LevelStreaming;
			}
		}
		return nullptr;
	}

	/** Loads or unloads one streaming level and completes once the level is in the state asked for. */
	class FStreamLevelAction : public FPendingLatentAction
	{
	public:
		FStreamLevelAction(bool bInIsLoading, FName InLevelName, bool bInMakeVisibleAfterLoad, bool bInShouldBlock, const FLatentActionInfo& InLatentInfo, UWorld* World)
			: bLoading(bInIsLoading), bMakeVisibleAfterLoad(bInMakeVisibleAfterLoad), LevelName(InLevelName), LatentInfo(InLatentInfo)
		{
			ULevelStreaming* Found = FindStreamingLevel(World, InLevelName);
			Level = Found;
			if (!Found)
			{
				UE_LOG(LogEngine, Warning, TEXT("Failed to find streaming level %s to %s"), *InLevelName.ToString(), bLoading ? TEXT("load") : TEXT("unload"));
				return;
			}
			if (bLoading)
			{
				Found->bShouldBlockOnLoad = bInShouldBlock;
				Found->SetShouldBeLoaded(true);
				Found->SetShouldBeVisible(bMakeVisibleAfterLoad);
			}
			else
			{
				Found->bShouldBlockOnUnload = bInShouldBlock;
				Found->SetShouldBeLoaded(false);
				Found->SetShouldBeVisible(false);
			}
		}

		void UpdateOperation(FLatentResponse& Response) override
		{
			ULevelStreaming* Found = Level.Get();
			bool bDone = true;
			if (Found)
			{
				bDone = bLoading ? Found->IsLevelLoaded() && (!bMakeVisibleAfterLoad || Found->IsLevelVisible()) : !Found->IsLevelLoaded();
			}
			Response.FinishAndTriggerIf(bDone, LatentInfo.ExecutionFunction, LatentInfo.Linkage, LatentInfo.CallbackTarget);
		}

	private:
		bool bLoading;
		bool bMakeVisibleAfterLoad;
		FName LevelName;
		FLatentActionInfo LatentInfo;
		TWeakObjectPtr<ULevelStreaming> Level;
	};

	void AddStreamLevelAction(const UObject* WorldContextObject, bool bLoading, FName LevelName, bool bMakeVisibleAfterLoad, bool bShouldBlock, const FLatentActionInfo& LatentInfo)
	{
		UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
		if (!World)
		{
			return;
		}
		FLatentActionManager& LatentManager = World->GetLatentActionManager();
		// The engine's rule: one pending action per callback target and UUID; a request while one is pending is dropped.
		if (LatentManager.FindExistingAction<FStreamLevelAction>(LatentInfo.CallbackTarget, LatentInfo.UUID) == nullptr)
		{
			LatentManager.AddNewAction(LatentInfo.CallbackTarget, LatentInfo.UUID,
				new FStreamLevelAction(bLoading, LevelName, bMakeVisibleAfterLoad, bShouldBlock, LatentInfo, World));
		}
	}
}

void UGameplayStatics::LoadStreamLevel(const UObject* WorldContextObject, FName LevelName, bool bMakeVisibleAfterLoad, bool bShouldBlockOnLoad, FLatentActionInfo LatentInfo)
{
	AddStreamLevelAction(WorldContextObject, true, LevelName, bMakeVisibleAfterLoad, bShouldBlockOnLoad, LatentInfo);
}

void UGameplayStatics::UnloadStreamLevel(const UObject* WorldContextObject, FName LevelName, FLatentActionInfo LatentInfo, bool bShouldBlockOnUnload)
{
	AddStreamLevelAction(WorldContextObject, false, LevelName, false, bShouldBlockOnUnload, LatentInfo);
}
