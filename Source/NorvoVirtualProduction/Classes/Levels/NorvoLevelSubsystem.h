#pragma once

#include "CoreMinimal.h"
#include "Levels/NorvoLevels.h"
#include "Subsystems/EngineSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvoLevelSubsystem.generated.h"

class ULevelStreaming;
class UWorld;

/**
 * Switches the streaming sub-levels of the level played in the editor so that exactly one is shown: the chosen one
 * is loaded, then every other loaded sub-level is unloaded one at a time through latent callbacks. When a switch is
 * complete it tells its listener, the other engines (from the master) and every subscriber of the sub-levels' loaded
 * event. One switch runs at a time: a switch asked for while one runs is refused.
 */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoLevelSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The engine's instance; null without an engine. */
	static UNorvoLevelSubsystem* Get();

	/** The map's name and its sub-levels; empty in a game or without a world. */
	FLevels GetLevels();

	/** The files of the project's starter-content maps folder (name and extension). */
	TArray<FString> GetPersistentLevelsNames();

	/**
	 * Starts a switch to the sub-level of that name. False for an empty or unknown name, an always-loaded level, outside
	 * play in editor, and while another switch runs; true in a game, where nothing is loaded.
	 */
	bool SetStreamLevel(FString LevelName);

	/** SetStreamLevelCallBack Recursively unloads all LevelsToUnload (toggle one level on, the rest off) */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless")
	void SetStreamLevelCallBack();

	/** loads next streaming level, an active one must be loaded */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless")
	bool NextLevel();

	/** loads previous streaming level, an active one must be loaded */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless")
	bool PreviousLevel();

	/** loads streaming level with index */
	UFUNCTION(BlueprintCallable, Category = "Norvo | Headless")
	bool SelectLevel(int32 LevelIndex);

	/** The one listener told when a switch completes; held weakly, so a destroyed listener is simply not told. */
	void SetLevelDelegate(UObject* InLevelDelegate) { LevelDelegate = InLevelDelegate; }
	void UnsetLevelDelegate() { LevelDelegate.Reset(); }
	UObject* GetLevelDelegate() const { return LevelDelegate.Get(); }

	/** Adds Delegate to the loaded event of every streaming level of the world. */
	void SubscribeToAllLevelChanges(const FScriptDelegate& Delegate);

	/** Whether a switch is under way: a load or unload of this subsystem is still pending in the world. */
	bool IsSwitching() const;

	/**
	 * The index in GetLevels' SubLevels of the sub-level shown (loaded and not always loaded); -1 in a game, outside
	 * play in editor, without a world or without one shown. The other engines are sent this index, and apply it to
	 * their own SubLevels.
	 */
	int32 GetActiveStreamingLevelIdx();

private:
	/** The world's streaming levels sorted by the package they load; the world, or null. */
	UWorld* GetStreamingLevels(TArray<ULevelStreaming*>& OutStreamingLevels) const;
	/** The streaming level whose short name is Name (ignoring case), or null. */
	ULevelStreaming* FindStreamingLevel(const FString& Name) const;
	/** Index moved one on past an always-loaded level at Index, or -1 when the level at Index is none. */
	int32 IdxAlwaysLoadLevel(int32 Index, TArray<FString> Names, bool bForward);
	bool StepLevel(bool bForward);
	/** The switch is complete: the listener, the other engines and the loaded event's subscribers are told. */
	void CompleteSwitch();

	TWeakObjectPtr<UObject> LevelDelegate;
	TArray<FString> LevelsToUnload;
	FString LevelToLoad;
};
