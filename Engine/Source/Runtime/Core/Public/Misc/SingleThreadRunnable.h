#pragma once

#include "CoreTypes.h"

/** What a runnable does per frame where threads are not available. */
class CORE_API FSingleThreadRunnable
{
public:
	virtual ~FSingleThreadRunnable() = default;
	virtual void Tick() = 0;
};
