#pragma once

#include "CoreMinimal.h"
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

	/** Runs a console command as typed by this player (through the engine's Exec); returns what it printed. */
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	void SetInputMode(const FInputModeDataBase& InData);
	/** The name of the input mode last set ("GameAndUI" until one is). */
	STANDIN_TEST_HOOK const FString& GetStandInInputMode() const { return StandInInputMode; }

private:
	FString StandInInputMode = TEXT("GameAndUI");
};
