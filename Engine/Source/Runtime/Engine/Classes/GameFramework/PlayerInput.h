#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

/**
 * A player's key states. A key pressed during a frame counts as just pressed from the controller's next tick until the
 * tick after it, so that everything ticking in between sees the press once.
 */
UCLASS(Within = PlayerController, Transient)
class ENGINE_API UPlayerInput : public UObject
{
	GENERATED_BODY()

public:
	/** Takes a key event; false for a key the engine does not know. */
	bool InputKey(FKey Key, EInputEvent Event, float AmountDepressed, bool bGamepad);
	/** The presses since the last call become the just-pressed keys. Called by the controller on its tick. */
	void ProcessInputStack();

	bool WasJustPressed(FKey Key) const { return JustPressed.Contains(Key); }
	bool WasJustReleased(FKey Key) const { return JustReleased.Contains(Key); }
	bool IsPressed(FKey Key) const { return Down.Contains(Key); }

private:
	TSet<FKey> PendingPresses;
	TSet<FKey> PendingReleases;
	TSet<FKey> JustPressed;
	TSet<FKey> JustReleased;
	TSet<FKey> Down;
};
