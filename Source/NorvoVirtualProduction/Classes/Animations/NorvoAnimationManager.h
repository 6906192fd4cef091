#pragma once

#include "CoreMinimal.h"
#include "Animations/NorvoAnimation.h"
#include "Tickable.h"
#include "UObject/Object.h"
#include "NorvoAnimationManager.generated.h"

class APlayerController;

/**
 * Plays level sequences live on key presses: each animation is registered under an engine key name; when the bound
 * player presses that key the sequence plays once or in a loop, and the trigger goes to the other engines of the stage.
 * A trigger that came from another engine plays here and is not sent on again.
 */
UCLASS(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoAnimationManager : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	UNorvoAnimationManager();

	/** Singleton access. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Animation Manager", Keywords = "Norvo Animation Manager", ToolTip = "Singleton access."))
	static UNorvoAnimationManager* Get();

	/** The player whose key presses trigger animations. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static void BindKeys(APlayerController* InPlayerController);

	/** Registers the sequence at LevelSequencePath under Key; a key already registered keeps its first sequence. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void AddAnimation(const FString& Key, const FString& LevelSequencePath);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void RemoveAnimation(const FString& Key);

	/** A copy of the animation; a default one for a key that is not registered. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FNorvoAnimation GetAnimation(const FString& Key);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TMap<FString, FNorvoAnimation> GetAnimations() { return Animations; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TArray<FString> GetAnimationKeysSorted();

	/** The name of the animation's level sequence; empty without one. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetLevelSequenceTitle(const FString& Key);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	ENorvoAnimationStatus GetStatus(const FString& Key);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsActive(const FString& Key);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool IsLoop(const FString& Key);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetIsActive(const FString& Key, bool IsActive);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetIsLooping(const FString& Key, bool IsLooping);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SaveAnimations();

	/**
	 * Plays the animation in the context object's world (when it is a game world) and sends the trigger to the other
	 * engines as the key's one character; a key that has none is not sent, with a warning that names it.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void TriggerAnimation(UObject* WorldContextObject, const FString& Key);

	/** Plays an animation another engine triggered, without sending the trigger on (engines may list each other). */
	void PlayReceivedAnimation(UObject* WorldContextObject, const FString& Key);

	APlayerController* GetPlayerController() const { return PlayerController.Get(); }

	// FTickableGameObject
	void Tick(float DeltaTime) override;
	ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
	TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(UNorvoAnimationManager, STATGROUP_Tickables); }
	bool IsTickableWhenPaused() const override { return false; }
	bool IsTickableInEditor() const override { return true; }

private:
	void LoadAnimations();
	void OnWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources);
	ENorvoAnimationStatus UpdateStatus(const FNorvoAnimation& Animation) const;
	/** Plays the animation when the context's world is a game world; whether the key is registered (then it may be sent on). */
	bool PlayAnimation(UObject* WorldContextObject, const FString& Key);

	UPROPERTY()
	TMap<FString, FNorvoAnimation> Animations;

	UPROPERTY()
	bool DisableTick = false;

	/** Weak: the controller belongs to a world that ends before the manager does. */
	UPROPERTY()
	TWeakObjectPtr<APlayerController> PlayerController;
};
