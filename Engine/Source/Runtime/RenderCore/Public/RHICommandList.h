#pragma once

#include "CoreMinimal.h"

/**
 * The command list of the render thread. The stand-in has no render hardware interface: render-thread callbacks run
 * on the thread that renders (the game thread) and receive this empty list.
 */
class FRHICommandListImmediate
{
};

class FRHICommandListExecutor
{
public:
	static FRHICommandListImmediate& GetImmediateCommandList()
	{
		static FRHICommandListImmediate ImmediateCommandList;
		return ImmediateCommandList;
	}
};
