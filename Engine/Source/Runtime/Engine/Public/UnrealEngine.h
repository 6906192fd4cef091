#pragma once

#include "CoreMinimal.h"

/** What UEngine knows of the loop that runs it. */
class IEngineLoop
{
public:
	virtual ~IEngineLoop() {}

	virtual int32 Init() = 0;
	virtual void Tick() = 0;
	/** Lets the loop drop objects waiting to be freed at a frame's end. */
	virtual void ClearPendingCleanupObjects() = 0;
};
