#pragma once

#include "CoreMinimal.h"
#include "Tickable.h"

/**
 * Ticked every editor frame, whether or not a game is playing; only in the editor. An object joins the list when it
 * is made and leaves it when it is destroyed, also while the list is being ticked.
 */
class UNREALED_API FTickableEditorObject : public FTickableObjectBase
{
public:
	FTickableEditorObject();
	virtual ~FTickableEditorObject();

	FTickableEditorObject(const FTickableEditorObject&) = delete;
	FTickableEditorObject& operator=(const FTickableEditorObject&) = delete;

	/** Ticks every registered object that wants ticking now; the editor calls this once per frame. */
	static void TickObjects(float DeltaSeconds);
	STANDIN_TEST_HOOK static int32 GetNumTickableObjects();
};
