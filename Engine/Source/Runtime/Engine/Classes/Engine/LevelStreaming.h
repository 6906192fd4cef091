#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "LevelStreaming.generated.h"

class ULevel;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLevelStreamingLoadedStatus);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLevelStreamingVisibilityStatus);

/**
 * A sub-level of a world that is loaded and shown on request. The world brings its level in or out on its next frame
 * once the request changed (UWorld::UpdateLevelStreaming), and fires the events then. Here a loaded sub-level is a level
 * of its own in the world; the actors saved in the sub-level's map are not brought in.
 */
UCLASS(Abstract, BlueprintType)
class ENGINE_API ULevelStreaming : public UObject
{
	GENERATED_BODY()

public:
	/** The package the level is loaded from; in play in editor the editor's map it stands for. */
	UPROPERTY()
	FName PackageNameToLoad;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = LevelStreaming)
	uint8 bShouldBlockOnLoad : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = LevelStreaming)
	uint8 bShouldBlockOnUnload : 1;

	UPROPERTY(BlueprintAssignable)
	FLevelStreamingLoadedStatus OnLevelLoaded;

	UPROPERTY(BlueprintAssignable)
	FLevelStreamingLoadedStatus OnLevelUnloaded;

	UPROPERTY(BlueprintAssignable)
	FLevelStreamingVisibilityStatus OnLevelShown;

	UPROPERTY(BlueprintAssignable)
	FLevelStreamingVisibilityStatus OnLevelHidden;

	ULevelStreaming();

	/** Whether the level stays loaded whatever is asked (the levels a map always carries). */
	virtual bool ShouldBeAlwaysLoaded() const { return false; }
	virtual bool ShouldBeLoaded() const { return bShouldBeLoaded; }
	virtual bool ShouldBeVisible() const { return bShouldBeVisible && ShouldBeLoaded(); }
	virtual void SetShouldBeLoaded(bool bInShouldBeLoaded) { bShouldBeLoaded = bInShouldBeLoaded; }
	void SetShouldBeVisible(bool bInShouldBeVisible) { bShouldBeVisible = bInShouldBeVisible; }

	bool IsLevelLoaded() const { return LoadedLevel != nullptr; }
	bool IsLevelVisible() const { return LoadedLevel != nullptr && bIsVisible; }
	ULevel* GetLoadedLevel() const { return LoadedLevel; }

	const TSoftObjectPtr<UWorld>& GetWorldAsset() const { return WorldAsset; }
	void SetWorldAsset(const TSoftObjectPtr<UWorld>& NewWorldAsset) { WorldAsset = NewWorldAsset; }
	/** The world asset's package name ("/Game/Maps/SubLevel"), as an FName. */
	FName GetWorldAssetPackageFName() const { return FName(*GetWorldAssetPackageName()); }
	FString GetWorldAssetPackageName() const { return WorldAsset.GetLongPackageName(); }
	/** Points the world asset at the map of that package (its asset named as the package). */
	void SetWorldAssetByPackageName(FName InPackageName);
	/** The package the level comes from: PackageNameToLoad when set, else the world asset's. */
	FName GetLoadedLevelPackageName() const { return PackageNameToLoad != NAME_None ? PackageNameToLoad : GetWorldAssetPackageFName(); }

	UWorld* GetWorld() const override;

	/** Brings the level in or out as requested; fires the events. Called by the world on its frame. */
	void UpdateStreamingState();

private:
	UPROPERTY(Category = LevelStreaming, EditAnywhere, BlueprintReadOnly, meta = (DisplayName = "Level", AllowPrivateAccess = "true"))
	TSoftObjectPtr<UWorld> WorldAsset;

	UPROPERTY(Transient)
	ULevel* LoadedLevel = nullptr;

	UPROPERTY()
	bool bShouldBeLoaded = false;

	UPROPERTY()
	bool bShouldBeVisible = false;

	bool bIsVisible = false;
};

/** A sub-level loaded and unloaded on request (by Blueprints or code). */
UCLASS(BlueprintType)
class ENGINE_API ULevelStreamingDynamic : public ULevelStreaming
{
	GENERATED_BODY()

public:
	/** Whether the level is loaded as the world begins. */
	UPROPERTY(EditAnywhere, Category = LevelStreaming)
	uint8 bInitiallyLoaded : 1;

	UPROPERTY(EditAnywhere, Category = LevelStreaming)
	uint8 bInitiallyVisible : 1;

	ULevelStreamingDynamic();
};

/** A sub-level that is always loaded with its world. */
UCLASS()
class ENGINE_API ULevelStreamingAlwaysLoaded : public ULevelStreaming
{
	GENERATED_BODY()

public:
	ULevelStreamingAlwaysLoaded();

	bool ShouldBeAlwaysLoaded() const override { return true; }
	bool ShouldBeLoaded() const override { return true; }
};
