#pragma once

#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Controller.h"
#include "PlayerController.generated.h"

/** What a player's input goes to: the game, the user interface, or both. */
struct ENGINE_API FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	/** "GameOnly", "UIOnly", "GameAndUI". */
	STANDIN_TEST_HOOK virtual const TCHAR* GetStandInName() const = 0;
};

/** Input goes to the game only; the viewport captures the mouse. */
struct ENGINE_API FInputModeGameOnly : public FInputModeDataBase
{
	const TCHAR* GetStandInName() const override { return TEXT("GameOnly"); }
};

struct ENGINE_API FInputModeUIOnly : public FInputModeDataBase
{
	const TCHAR* GetStandInName() const override { return TEXT("UIOnly"); }
};

struct ENGINE_API FInputModeGameAndUI : public FInputModeDataBase
{
	const TCHAR* GetStandInName() const override { return TEXT("GameAndUI"); }
};

/** The controller of a local player; console commands given for a player run through it. */
UCLASS(Blueprintable)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();
	APlayerController(const FObjectInitializer& ObjectInitializer);

	bool IsLocalPlayerController() const { return true; }

	/** The player's camera, made when the controller is; null until then. */
	UPROPERTY(BlueprintReadOnly, Category = PlayerController)
	APlayerCameraManager* PlayerCameraManager = nullptr;

	/** The class of camera the controller makes. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = PlayerController)
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	/** Looks through NewViewTarget, changing over in BlendTime seconds (0: at once). */
	UFUNCTION(BlueprintCallable, Category = "Game|Player", meta = (Keywords = "Camera"))
	virtual void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0, EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0, bool bLockOutgoing = false);
	virtual void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	/** The actor the player looks through: the camera's view target, or the controller itself without a camera. */
	AActor* GetViewTarget() const;

	void PostInitializeComponents() override;
	void Destroyed() override;

	/** Runs a console command as typed by this player (through the engine's Exec); returns what it printed. */
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	void SetInputMode(const FInputModeDataBase& InData);
	/** The name of the input mode last set ("GameAndUI" until one is). */
	STANDIN_TEST_HOOK const FString& GetStandInInputMode() const { return StandInInputMode; }

protected:
	virtual void SpawnPlayerCameraManager();

private:
	FString StandInInputMode = TEXT("GameAndUI");
};
